/*
 * Writes the offer's two texts from the ads manager each time the popup is enabled, and reports
 * clicks under a fixed popup name. A stored limit of 600 minutes reads as 10 hrs.
 */
#include "shop/cat_offer_popup.h"

#include <fmt/format.h>

#include "ads/game_ads_manager.h"
#include "services/game_analytics_manager.h"

void CatOfferPopup::OnEnable() {
  PurchasingPopupMenu::OnEnable();
  const GameAdsManager* ads = GameAdsManager::Instance();
  // Without an ads manager the texts keep what they already hold.
  if (!ads) return;
  if (sleepWellOfferTime)
    sleepWellOfferTime->SetText(
        fmt::format("Increase your offline earning to {} hrs", ads->catOfferRewardMaxOfflineEarningMinute / 60));
  if (diamondReward) diamondReward->SetText(fmt::format("+{} diamonds", ads->catOfferRewardCoin));
}

void CatOfferPopup::FireAnalyticsEventPopupClick(const std::string& clickPosition) {
  if (auto* a = GameAnalyticsManager::Instance()) a->EventPopupClick("cat_offer", clickPosition);
}
