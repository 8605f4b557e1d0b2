/*
 * Both buttons share one path: check that purchases are enabled, that there is a connection and
 * that no level-up is running, then open the shop and report the tap. A refused tap is not
 * reported.
 */
#include "room/custom_access_shop.h"

#include "core/network_utils.h"
#include "room/game_room_manager.h"
#include "services/game_analytics_manager.h"
#include "shop/iap_manager.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"

namespace {

void OpenShopFrom(MainMenu::PopupOpenFrom from, const char* offer) {
  const IAPManager* store = IAPManager::Instance();
  MenuManager* hub = MenuManager::Instance();
  // Without a store manager this check is passed over; only a store with purchases turned off
  // stops here.
  if (store && !store->enableGameIAP) {
    if (hub) hub->DisplayAlertIAPUnavailable();
    return;
  }
  if (!NetworkUtils::HasConnection()) {
    if (hub) hub->DisplayAlertNoInternetConnection();
    return;
  }
  const GameRoomManager* room = GameRoomManager::Instance();
  // This refusal is silent, unlike the two above.
  if (room && room->IsLevelUpInProgress()) return;
  if (MainMenu* screen = MainMenu::Instance()) screen->OpenShop(from);
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) {
    analytics->MoneyShopTap(static_cast<int>(from));
    analytics->EventIAPButtonClick("main_screen", offer);
  }
}

}  // namespace

void CustomAccessShop::ShopClickedCoin() { OpenShopFrom(MainMenu::PopupOpenFrom::CoinButton, "coin_shop"); }

void CustomAccessShop::ShopClickedMoney() { OpenShopFrom(MainMenu::PopupOpenFrom::MoneyButton, "money_shop"); }
