/*
 * Turns the shop product document into a list of items and answers questions about them by pack id
 * or kind. The document comes from the remote configuration, or from the built-in resource when
 * that is empty, and is read entry by entry into remoteDatabase. Store prices and time-rush
 * rewards are refreshed later in place, so both refreshes need a loaded catalogue. Lists go out as
 * copies, so a refresh must run before a list is fetched to show in it. Purchases go straight to
 * the store layer and leave the catalogue untouched.
 */
#include "shop/game_iap_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/remote_config_reader.h"
#include "engine/engine.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "shop/iap_manager.h"

namespace {

// A missing member gives an empty text and a value that is not a string gives its JSON form, so
// the number 5 reads as "5". One pair of quotes inside the text is dropped; the size test keeps a
// lone quote from being taken for a pair.
std::string Text(const nlohmann::json& e, const char* member) {
  const auto it = e.find(member);
  if (it == e.end()) return {};
  std::string s = it->is_string() ? it->get<std::string>() : it->dump();
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return s;
}

// The fallback also covers a member of the wrong type: a 3 written as a string gives the fallback
// instead of an exception.
template <typename T> T Number(const nlohmann::json& e, const char* member, T fallback) {
  const auto it = e.find(member);
  return it != e.end() && it->is_number() ? it->get<T>() : fallback;
}

bool Flag(const nlohmann::json& e, const char* member) {
  const auto it = e.find(member);
  return it != e.end() && it->is_boolean() && it->get<bool>();
}

std::vector<IAPItemSet> Select(const std::vector<IAPItemSet>& items, auto&& keep) {
  std::vector<IAPItemSet> out;
  std::copy_if(items.begin(), items.end(), std::back_inserter(out), keep);
  return out;
}

}  // namespace

// finish runs even when the catalogue stays empty, so it marks the end of loading and not its
// success.
void GameIAPManager::RemoteConfigUpdate(std::function<void()> finish) {
  std::string document = RemoteConfigReader::ValueOf("config_shop_product");
  if (document.empty())
    if (engine::Engine* e = engine::Engine::CurrentOrNull())
      document = e->resources().LoadText(kBuiltInCatalogue).value_or("");
  LoadShopRemoteConfig(document);
  if (finish) finish();
}

// An income of 50 a second over 3600 seconds gives 180000. Without a game state the result is 0,
// so time-rush items loaded that early need UpdateTimeRushPackRewardQuantity afterwards.
double GameIAPManager::TotalIncomeAfterSetAmountOfTime(int timeInSeconds) {
  const GameManager* gm = GameManager::Instance();
  return gm && gm->GameState ? gm->GameState->TotalMoneyPerSecond() * timeInSeconds : 0;
}

// Appends without clearing, so items from an earlier call stay and win over later ones with the
// same id.
void GameIAPManager::LoadShopRemoteConfig(const std::string& document) {
  const nlohmann::json doc = engine::ParseJson(document);
  if (!doc.is_object()) {
    if (!document.empty()) engine::Log::Error("[GameIAPManager] config_shop_product is not a JSON object; the shop stays empty");
    return;
  }
  const auto products = doc.find("products");
  // Both an array and an object pass; for an object the loop walks its values and ignores the
  // keys.
  if (products == doc.end() || !products->is_structured()) return;
  for (const auto& e : *products) {
    if (!e.is_object()) continue;
    const std::string packId = Text(e, "packID");
    // The first item with an id is kept. Entries without a packID share the empty id, so just one
    // of them can get in.
    if (GetIAPItemSet(packId)) {
      engine::Log::Warning("[GameIAPManager] A second item {} is left out", packId);
      continue;
    }
    // Clamping before the cast keeps the kind within 0 to 4: a shopItemType of 9 becomes 4 and -1
    // becomes 0.
    const auto kind = static_cast<ShopPopupItemType>(std::clamp(Number(e, "shopItemType", 0), 0, 4));
    const int seconds = Number(e, "timeInSeconds", 0);
    // The kind picks both the reward type and the member its amount comes from. Kinds other than
    // coin and ad-free packs, offer packs included, get money worth their seconds at the present
    // income, which is 0 without timeInSeconds.
    const RewardType reward = kind == ShopPopupItemType::COIN_PACK      ? RewardType::DIAMOND
                              : kind == ShopPopupItemType::AD_FREE_PACK ? RewardType::AD_FREE_TICKET
                                                                        : RewardType::MONEY;
    const double quantity = kind == ShopPopupItemType::COIN_PACK      ? Number(e, "coinsReward", 0.0)
                            : kind == ShopPopupItemType::AD_FREE_PACK ? Number(e, "AdFreeTicketReward", 0.0)
                                                                      : TotalIncomeAfterSetAmountOfTime(seconds);
    remoteDatabase.emplace_back(packId, Text(e, "name"), Number(e, "price", 0.0f), Text(e, "priceString"), seconds,
                                static_cast<sdk::ProductKind>(std::clamp(Number(e, "productType", 0), 0, 2)), quantity,
                                reward, kind, Flag(e, "isIAP"), Number(e, "adsCooldownDurationInSecond", 0),
                                Flag(e, "showDiscountPrice"), Number(e, "lifeTimeDurationInSecond", 0));
  }
}

void GameIAPManager::UpdateDataOnLoad() {
  // Items not sold through the store keep their catalogue price. With no store layer the getters
  // return the item's own values.
  for (IAPItemSet& item : remoteDatabase)
    if (item.IsIAP) item.UpdatePrice(GetLocalizedPrice(item.PackId), GetLocalizedPriceString(item.PackId));
}

// The pointer leads into the vector, so it must not be kept across a load: an added item can move
// the storage.
IAPItemSet* GameIAPManager::GetIAPItemSet(const std::string& packId) {
  const auto it = std::find_if(remoteDatabase.begin(), remoteDatabase.end(), [&](const IAPItemSet& i) { return i.PackId == packId; });
  return it == remoteDatabase.end() ? nullptr : &*it;
}

const IAPItemSet* GameIAPManager::GetIAPItemSet(const std::string& packId) const {
  return const_cast<GameIAPManager*>(this)->GetIAPItemSet(packId);
}

bool GameIAPManager::IsItemDiscounting(const std::string& packId) const {
  const IAPItemSet* item = GetIAPItemSet(packId);
  return item && item->ShowDiscountPrice;
}

// Once a store layer exists it alone decides, and an id it does not know gives its default price
// even if the catalogue holds one. The catalogue price serves only when there is no store layer.
float GameIAPManager::GetLocalizedPrice(const std::string& packId) const {
  if (const IAPManager* store = IAPManager::Instance()) {
    const IAPItem item = IAPManager::GetIapType(packId);
    return item == IAPItem::NA ? IAPManager::DEFAULT_LOCALIZED_PRICE : store->GetLocalizedPrice(item);
  }
  const IAPItemSet* item = GetIAPItemSet(packId);
  return item ? item->LocalizedPrice : DEFAULT_PRICE_VALUE;
}

std::string GameIAPManager::GetLocalizedPriceString(const std::string& packId) const {
  if (const IAPManager* store = IAPManager::Instance()) return store->GetLocalizedPriceString(IAPManager::GetIapType(packId));
  const IAPItemSet* item = GetIAPItemSet(packId);
  return item ? item->LocalizedPriceString : DEFAULT_PRICE_VALUE_STRING;
}

std::vector<IAPItemSet> GameIAPManager::GetIAPAdCoinPacksItems() const {
  return Select(remoteDatabase, [](const IAPItemSet& i) {
    return i.ProductType == sdk::ProductKind::Consumable && i.IsIAP && i.ShopPopupItemType == ShopPopupItemType::COIN_PACK;
  });
}

std::vector<IAPItemSet> GameIAPManager::GetIAPAdFreeTicketItems() const {
  return Select(remoteDatabase, [](const IAPItemSet& i) {
    return i.ProductType == sdk::ProductKind::Consumable && i.IsIAP && i.ShopPopupItemType == ShopPopupItemType::AD_FREE_PACK;
  });
}

std::vector<IAPItemSet> GameIAPManager::GetTimeRushItems() const {
  return Select(remoteDatabase, [](const IAPItemSet& i) { return i.ShopPopupItemType == ShopPopupItemType::TIME_RUSH; });
}

std::vector<IAPItemSet> GameIAPManager::GetOfferPackItems() const {
  return Select(remoteDatabase, [](const IAPItemSet& i) { return i.ShopPopupItemType == ShopPopupItemType::OFFER_PACK; });
}

void GameIAPManager::UpdateTimeRushPackRewardQuantity() {
  for (IAPItemSet& item : remoteDatabase)
    if (item.ShopPopupItemType == ShopPopupItemType::TIME_RUSH)
      item.UpdateRewardQuantity(TotalIncomeAfterSetAmountOfTime(item.TimeInSeconds));
}

// With no store layer the failure callback runs at once, before this returns. Either callback may
// be empty, which is why both are wrapped with a test.
void GameIAPManager::HandlePurchaseIAPItem(const std::string& packId, std::function<void(const std::string&)> purchaseSuccess,
                                           std::function<void()> purchaseFail) {
  IAPManager* store = IAPManager::Instance();
  if (!store) {
    if (purchaseFail) purchaseFail();
    return;
  }
  store->Purchase(
      IAPManager::GetIapType(packId),
      [purchaseSuccess](const std::string& orderId) {
        if (purchaseSuccess) purchaseSuccess(orderId);
      },
      [purchaseFail] {
        if (purchaseFail) purchaseFail();
      });
}
