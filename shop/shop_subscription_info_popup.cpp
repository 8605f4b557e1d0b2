/*
 * Forwards the popup's two link requests to the game manager and does nothing when there is none.
 */
#include "shop/shop_subscription_info_popup.h"

#include "core/game_manager.h"

void ShopSubscriptionInfoPopup::OpenPrivacyPolicy() {
  if (GameManager* gm = GameManager::Instance()) gm->OpenPolicyLink();
}

void ShopSubscriptionInfoPopup::OpenTermOfService() {
  if (GameManager* gm = GameManager::Instance()) gm->OpenServicesLink();
}
