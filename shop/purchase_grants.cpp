/*
 * Pays out what a store product is worth, outside any open purchase dialog or from within one.
 * GrantDelivered is the entry for late deliveries: it sends shop packs to GrantShopPack, which
 * pays through PayShopPack and adds a notice, and passes the other products to the menu manager.
 * CanGrant tests beforehand whether the objects those paths need exist. The shop popup calls
 * PayShopPack directly because it shows its own reward effect.
 */
#include "shop/purchase_grants.h"

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "engine/log.h"
#include "services/game_analytics_manager.h"
#include "room/game_room_manager.h"
#include "shop/game_iap_manager.h"
#include "ui/menu_manager.h"

const GameAdsManager& PurchaseOfferValues() {
  if (const GameAdsManager* ads = GameAdsManager::Instance()) return *ads;
  static const GameAdsManager defaults;  // never registered: its fields hold the defaults
  return defaults;
}

// An income of 5 per second over 10 minutes gives 5 * 60 * 10 = 3000; without a game state the
// result is 0.
double PurchaseGrants::MinutesOfIncome(double minutes) {
  const GameManager* gm = GameManager::Instance();
  return gm && gm->GameState ? gm->GameState->TotalMoneyPerSecond() * 60 * minutes : 0;
}

// The catalogue is looked up by the item's name, so that name has to equal the pack id. Each empty
// result is returned before the state is touched.
std::optional<int> PurchaseGrants::PayShopPack(IAPItem item, const std::string& orderId) {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->GameState || !gm->GameIAPManager) return std::nullopt;
  const std::string packId(ToString(item));
  const IAPItemSet* pack = gm->GameIAPManager->GetIAPItemSet(packId);
  if (!pack) return std::nullopt;
  GameState& state = *gm->GameState;
  if (pack->ShopPopupItemType == ShopPopupItemType::AD_FREE_PACK) {
    const int tickets = static_cast<int>(pack->RewardQuantity);
    state.AddAdFreeTicket(tickets);
    if (auto* a = GameAnalyticsManager::Instance()) a->EventAdFreeTicketReceive("purchase", tickets);
    return tickets;
  }
  // Kinds other than tickets and diamonds are refused here, even when the catalogue knows them.
  if (pack->ShopPopupItemType != ShopPopupItemType::COIN_PACK) return std::nullopt;
  int diamonds = static_cast<int>(pack->RewardQuantity);
  // The first-purchase record goes into the same save as the diamonds.
  if (state.IsIAPFirstTimePurchaseBonusValid(packId)) {
    // A pack of 500 pays 1000 on its first purchase. The validity check has to come before the
    // registration, which uses up the bonus.
    diamonds *= 2;
    state.RegisterIAPFirstTimePurchase(packId, orderId);
  }
  state.AddCoin(diamonds);
  // The amount granted, the bonus included.
  if (auto* a = GameAnalyticsManager::Instance()) a->EventCoinReceive(CoinReceivePosition::purchase, diamonds);
  return diamonds;
}

bool PurchaseGrants::GrantShopPack(IAPItem item, const std::string& orderId) {
  // This tests whether there is a result, not its size: a pack that pays 0 still counts as
  // granted.
  if (!PayShopPack(item, orderId)) return false;
  // The notice is optional. The pack is already paid at this point, so a missing hub or popup does
  // not change the result.
  if (MenuManager* hub = MenuManager::Instance()) {
    if (ConfirmPopupMenu* notice = hub->InitPurchaseNoticePopup(item == IAPItem::IAP_COIN_PACK_5
                                                                    ? MenuManager::PurchasedPopupType::GiantCoinPack
                                                                    : MenuManager::PurchasedPopupType::Default)) {
      hub->SetNotice(notice, "TRANSACTION COMPLETE", nullptr);
      hub->DisplayPurchasePopup(true);
    }
  }
  return true;
}

namespace {
// The ranges are positions in the IAPItem enum, so renumbering that enum means changing them too.
bool IsShopPack(IAPItem item) {
  const int i = static_cast<int>(item);
  return (i >= 1 && i <= 5) || (i >= 11 && i <= 13);
}
}  // namespace

// IAP_AUTO_TAP is turned down along with NA. The hub is required for shop packs as well, although
// PayShopPack could pay them without it.
bool PurchaseGrants::CanGrant(IAPItem item) {
  const GameManager* gm = GameManager::Instance();
  if (!gm || !gm->GameState || !MenuManager::Instance() || item == IAPItem::NA || item == IAPItem::IAP_AUTO_TAP) return false;
  return !IsShopPack(item) || (gm->GameIAPManager && gm->GameIAPManager->GetIAPItemSet(std::string(ToString(item))));
}

bool PurchaseGrants::GrantDelivered(IAPItem item, const std::string& orderId) {
  if (IsShopPack(item)) return GrantShopPack(item, orderId);
  MenuManager* hub = MenuManager::Instance();
  if (!hub) return false;
  const GameRoomManager* room = GameRoomManager::Instance();
  // The reward starts at the character when a room is loaded, otherwise at the zero position.
  const engine::Vec3 from = room ? room->GetCharacterPowerPosition() : engine::Vec3{};
  return hub->GrantPurchase(item, from, false, 0, nullptr, orderId);
}
