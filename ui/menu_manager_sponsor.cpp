// The popup hub's part in the sponsored campaigns: a player who removed the ads is not offered them.
#include "ads/monetizr_sponsored_manager.h"
#include "ui/menu_manager.h"

void MenuManager::TurnOffMonetizrIfPurchaseAnyRemoveAdsProduct() {
  if (MonetizrSponsoredManager* sponsor = MonetizrSponsoredManager::Instance()) sponsor->TurnOffForRemoveAds();
}
