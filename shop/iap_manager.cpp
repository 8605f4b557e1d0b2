/*
 * Links the game's numbered items to store products and turns the store's answers into player
 * state. Remote configuration may first replace ids; InitIAPStore then hands the id lists to the
 * store, which answers through the listener methods. Purchase parks its callbacks, and
 * ProcessPurchase, OnPurchaseFailed or OnPurchaseDeferred later settles them. Restored purchases
 * arrive through ProcessPurchase too and are gathered until AnswerRestore reports them.
 * Subscription flags are copied from the store's records at start, on subscription deliveries and
 * when a kept record runs out.
 */
#include "shop/iap_manager.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/launch_options.h"
#include "core/remote_config_reader.h"
#include "core/save_manager.h"
#include "engine/engine.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "room/game_room_manager.h"
#include "services/game_analytics_manager.h"
#include "shop/purchase_grants.h"
#include "ui/menu_manager.h"

namespace {

// Numbering starts at 1, so the last item's number is also the count. Items 1 to 13 are
// consumable, 14 to 18 permanent and 19 to 20 subscriptions; the constructor, the id lookups and
// KindOf all depend on these limits.
constexpr int kItems = static_cast<int>(IAPItem::IAP_GOLD_MEMBERSHIP);
// Indexed by item number, so item 1 costs 4.99 and item 20 costs 19.99. Slot 0 only keeps the
// index aligned; GetDefaultPrice does not read it.
constexpr float kDefaultPrices[kItems + 1] = {1.99f,  4.99f, 9.99f, 14.99f, 49.99f, 99.99f, 2.99f,
                                               2.99f,  4.99f, 1.99f, 2.99f,  2.99f,  4.99f,  12.99f,
                                               9.99f,  9.99f, 9.99f, 9.99f,  8.99f,  2.99f,  19.99f};

// Values that are not strings are dumped to text, so the number 7 becomes "7". One outer pair of
// quotes inside the text is then removed; the length test keeps a lone quote from counting as a
// pair.
std::string TrimQuotes(const nlohmann::json& v) {
  std::string s = v.is_string() ? v.get<std::string>() : v.dump();
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return s;
}

std::string DollarText(float price) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "$%.2f", static_cast<double>(price));
  return buf;
}

// Without a room the reward effects get a default vector instead of a character position.
engine::Vec3 PowerPoint() {
  const GameRoomManager* room = GameRoomManager::Instance();
  return room ? room->GetCharacterPowerPosition() : engine::Vec3{};
}

}  // namespace

// A service set beforehand is kept; otherwise a local one is created on first use, with an empty
// data directory when no engine runs. The returned pointer does not own the service; storeService
// does.
sdk::StoreService* LaunchOptions::StoreService() {
  if (!storeService) {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    storeService = std::make_shared<sdk::LocalStoreService>(e ? e->options().dataDir : std::string());
  }
  return storeService.get();
}

// Filling in number order gives each list the layout GetProductId expects: 13, 5 and 2 entries,
// with the position equal to the item number minus the first number of its range.
IAPManager::IAPManager() {
  for (int i = 1; i <= kItems; ++i) {
    const auto item = static_cast<IAPItem>(i);
    (i <= 13 ? IDs_Consumable : i <= 18 ? IDs_NonConsumable : IDs_Subscription).push_back(DefaultProductId(item));
  }
}

// ---- Queries ----------------------------------------------------------------------------------

std::string IAPManager::GetProductId(IAPItem item) const {
  // Item 14 reads IDs_NonConsumable[0] and item 20 reads IDs_Subscription[1]. The range test must
  // come first, because NA would otherwise index below the start of a list.
  const int i = static_cast<int>(item);
  if (i < 1 || i > kItems) return {};
  if (i <= 13) return IDs_Consumable[static_cast<std::size_t>(i - 1)];
  if (i <= 18) return IDs_NonConsumable[static_cast<std::size_t>(i - 14)];
  return IDs_Subscription[static_cast<std::size_t>(i - 19)];
}

IAPItem IAPManager::GetIapTypeWithProductId(const std::string& productId) const {
  // Configuration can empty an id, so without this test an empty query would match that item.
  if (productId.empty()) return IAPItem::NA;
  for (int i = 1; i <= kItems; ++i)
    if (GetProductId(static_cast<IAPItem>(i)) == productId) return static_cast<IAPItem>(i);
  return IAPItem::NA;
}

std::string IAPManager::GetPackIdWithProductId(const std::string& productId) const {
  return std::string(ToString(GetIapTypeWithProductId(productId)));
}

// Names are tried first, then the whole text as a number. "14" gives item 14; "14x" fails because
// parsing stops early, and "21" is out of range.
IAPItem IAPManager::GetIapType(const std::string& packId) {
  if (packId.empty()) return IAPItem::NA;
  if (const auto named = ParseIAPItem(packId)) return *named;
  int value = 0;
  const auto [ptr, ec] = std::from_chars(packId.data(), packId.data() + packId.size(), value);
  if (ec == std::errc() && ptr == packId.data() + packId.size() && value >= 0 && value <= kItems)
    return static_cast<IAPItem>(value);
  return IAPItem::NA;
}

float IAPManager::GetDefaultPrice(IAPItem item) {
  const int i = static_cast<int>(item);
  return i < 1 || i > kItems ? DEFAULT_LOCALIZED_PRICE : kDefaultPrices[i];
}

// There is no range check: a number below 14, NA included, counts as consumable.
sdk::ProductKind IAPManager::KindOf(IAPItem item) {
  const int i = static_cast<int>(item);
  return i >= 19 ? sdk::ProductKind::Subscription : i >= 14 ? sdk::ProductKind::NonConsumable : sdk::ProductKind::Consumable;
}

// An empty store text also falls back, so item 1 then shows "$4.99".
std::string IAPManager::GetLocalizedPriceString(IAPItem item) const {
  if (IsInitialized())
    if (const auto p = store_->FindProduct(GetProductId(item)); p && !p->localizedPriceString.empty())
      return p->localizedPriceString;
  return DollarText(GetDefaultPrice(item));
}

float IAPManager::GetLocalizedPrice(IAPItem item) const {
  if (IsInitialized())
    if (const auto p = store_->FindProduct(GetProductId(item))) return static_cast<float>(p->localizedPrice);
  return GetDefaultPrice(item);
}

bool IAPManager::HasStorePrice(IAPItem item) const {
  return IsInitialized() && store_->FindProduct(GetProductId(item)).has_value();
}

bool IAPManager::IsSubscription(const std::string& productId) const {
  // The empty test matters because an emptied subscription id would otherwise match an empty
  // argument.
  return !productId.empty() && std::find(IDs_Subscription.begin(), IDs_Subscription.end(), productId) != IDs_Subscription.end();
}

// An empty transaction id never counts as recorded, so a delivery without one is not mistaken for
// a repeat.
bool IAPManager::IsTransactionRecorded(const GameState& state, const std::string& transactionId) {
  return !transactionId.empty() && std::any_of(state.Purchasings.begin(), state.Purchasings.end(),
                                               [&](const ::Purchasing& p) { return p.Receipt == transactionId; });
}

GameState* IAPManager::State() const {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->GameState : nullptr;
}

// False also when there is no save manager. ProcessPurchase turns that into Pending, so the store
// is not told that an unsaved grant is complete.
bool IAPManager::Save() const {
  SaveManager* save = SaveManager::InstanceOrNull();
  return save && save->SaveGame();
}

// ---- Configuration and start ------------------------------------------------------------------

void IAPManager::RemoteConfigUpdate(bool isOnline, std::function<void()> isEnable, std::function<void()> isDisable) {
  if (!isOnline) return;
  // Nothing of the store layer is cached: an absent member keeps the flag as it is.
  const nlohmann::json control = engine::ParseJson(RemoteConfigReader::ValueOf("config_control_IAP"));
  if (control.is_object())
    if (const auto it = control.find("EnableGameIAP"); it != control.end() && it->is_boolean()) enableGameIAP = it->get<bool>();
  if (enableGameIAP) {
    const nlohmann::json shop = engine::ParseJson(RemoteConfigReader::ValueOf("config_shop_product"));
    if (shop.is_object())
      if (const auto products = shop.find("products"); products != shop.end() && products->is_structured())
        for (const auto& element : *products) {
          // The products may be an array or an object; iterating over an object visits its values.
          if (!element.is_object()) continue;
          const auto isIAP = element.find("isIAP");
          // Only a real boolean true passes; the text "true" is skipped.
          if (isIAP == element.end() || !isIAP->is_boolean() || !isIAP->get<bool>()) continue;
          // A missing packID resolves to NA and changes nothing. A missing productID empties the
          // item's id, which keeps it out of the list given to the store.
          const auto pack = element.find("packID");
          const auto product = element.find("productID");
          UpdateProductId(pack == element.end() ? "" : TrimQuotes(*pack), product == element.end() ? "" : TrimQuotes(*product));
        }
    if (isEnable) isEnable();
  } else if (isDisable) {
    isDisable();
  }
}

// Changes only the local lists. The store learns of ids in InitIAPStore, so replacements have to
// be in place before that call.
void IAPManager::UpdateProductId(const std::string& packId, const std::string& productId) {
  const int i = static_cast<int>(GetIapType(packId));
  if (i < 1 || i > kItems) return;
  if (i <= 13) IDs_Consumable[static_cast<std::size_t>(i - 1)] = productId;
  else if (i <= 18) IDs_NonConsumable[static_cast<std::size_t>(i - 14)] = productId;
  else IDs_Subscription[static_cast<std::size_t>(i - 19)] = productId;
}

void IAPManager::InitIAPStore() {
  // Returns while the store runs or a start is still unanswered. After a failed start initStarted_
  // is false again, so another call retries.
  if (initialized_ || (initStarted_ && !initFinished_)) return;
  // Shares the store's ownership: a store replaced or dropped by its launcher stays valid here.
  LaunchOptions::Current().StoreService();
  store_ = LaunchOptions::Current().storeService;
  if (!store_) {
    engine::Log::Warning("[IAPManager] No store service; purchases are unavailable");
    initFinished_ = true;
    return;
  }
  // Both flags are set before Initialize, so an answer given from inside that call is not
  // overwritten afterwards.
  initStarted_ = true;
  initFinished_ = false;
  _RestoreIDs.clear();
  std::vector<sdk::ProductDefinition> products;
  for (int i = 1; i <= kItems; ++i) {
    const auto item = static_cast<IAPItem>(i);
    const std::string id = GetProductId(item);
    if (id.empty()) continue;  // an emptied id is not offered at all
    products.push_back({id, KindOf(item), GetDefaultPrice(item)});
  }
  store_->Initialize(products, this);
}

void IAPManager::OnInitialized() {
  initialized_ = true;
  SyncSubscriptions(true);
  if (GameState* state = State(); state && state->IsFinishBeginningTutorial())
    if (auto* hub = MenuManager::Instance()) hub->CheckingNoAdButtonsStatus(false);
  // Set last, so IsInitFinished() turns true only once the subscription flags and the ad buttons
  // have been brought up to date.
  initFinished_ = true;
}

void IAPManager::OnInitializeFailed(sdk::InitFailureReason, const std::string& message) {
  engine::Log::Warning("[IAPManager] The store did not start: {}", message);
  // Finished but not initialized: code waiting on IsInitFinished() can go on, prices fall back to
  // the defaults, and purchases fail as unavailable.
  initialized_ = false;
  initStarted_ = false;
  initFinished_ = true;
}

// Reads both subscription records afresh and overwrites the player's flags with them. Saving is
// left to callers such as CheckSubscriptionExpiry and ProcessPurchase. Only the start of the store
// passes true, which also hands out first-time rewards that are still owed.
void IAPManager::SyncSubscriptions(bool queueFirstRewards) {
  GameState* state = State();
  if (!store_ || !state) return;
  const std::int64_t now = engine::Engine::Current().clock().UtcNowMicros();
  subscriptionInfo = store_->Subscription(GetProductId(IAPItem::IAP_SUBSCRIPTION));
  goldMembershipInfo = store_->Subscription(GetProductId(IAPItem::IAP_GOLD_MEMBERSHIP));
  const bool noAds = subscriptionInfo && subscriptionInfo->IsActive(now);
  const bool gold = goldMembershipInfo && goldMembershipInfo->IsActive(now);
  // The flags follow the store: a lapsed subscription ends its benefits.
  state->IsNoAdsSubscriptionPurchased = noAds;
  state->IsGoldMembershipSubscriptionPurchased = gold;
  if (gold) state->GoldMembershipPurchasedDay = DateTime::FromUnixMicros(goldMembershipInfo->purchaseUtcMicros);
  if (noAds) {
    // A renewal reward is due once the expiry has moved past the one rewarded last. The period
    // running when none was rewarded yet is the one the purchase paid for: it counts as rewarded,
    // so each renewal after it is due.
    const DateTime expiry = DateTime::FromUnixMicros(subscriptionInfo->expiryUtcMicros);
    // A default DateTime means no period has been noted yet. If the first expiry seen is day 30,
    // it is stored without a reward; when a renewal moves the expiry to day 60, the comparison
    // below marks a reward as due.
    if (state->ReceiveSubscriptionRenewalsReward == DateTime()) {
      state->ReceiveSubscriptionRenewalsReward = expiry;
    } else if (expiry > state->ReceiveSubscriptionRenewalsReward) {
      state->IsCanReceiveSubscriptionRenewalsReward = true;
      state->IsHasReceiveSubscriptionRenewalsReward = false;
    }
  }
  if (!queueFirstRewards) return;
  GameManager* gm = GameManager::Instance();
  engine::Ref<IAPManager> self(this);
  // Runs the reward at once when the game has loaded, otherwise after loading. The stored callback
  // can outlive this call, so it copies the method pointer and a Ref that it tests before use.
  const auto queue = [&](void (IAPManager::*reward)()) {
    if (!gm) return;
    if (gm->LoadingStartGameFinished) {
      (this->*reward)();
      return;
    }
    gm->CallbackWhenLoadGameDone.Add([self, reward] {
      if (IAPManager* me = self.Get()) (me->*reward)();
    });
  };
  // Two guards prevent a double gift: the count must still be zero, and the transaction must not
  // have been recorded by a delivery or restore.
  if (noAds && state->NumberOfSubscriptionPurchased == 0 &&
      !IsTransactionRecorded(*state, subscriptionInfo->transactionId))
    queue(&IAPManager::UpdateFirstTimeRewardOfNoAdsSubscription);
  if (gold && state->NumberOfGoldMembershipPurchased == 0 &&
      !IsTransactionRecorded(*state, goldMembershipInfo->transactionId))
    queue(&IAPManager::UpdateFirstTimeRewardOfGoldMembershipSubscription);
}

void IAPManager::CheckSubscriptionExpiry() {
  GameState* state = State();
  if (!IsInitialized() || !state) return;
  const std::int64_t now = engine::Engine::Current().clock().UtcNowMicros();
  // Tests the kept record against the clock first, so the store is asked again only when a flagged
  // subscription has passed its expiry.
  const bool noAdsEnded = state->IsNoAdsSubscriptionPurchased && subscriptionInfo && !subscriptionInfo->IsActive(now);
  const bool goldEnded =
      state->IsGoldMembershipSubscriptionPurchased && goldMembershipInfo && !goldMembershipInfo->IsActive(now);
  if (!noAdsEnded && !goldEnded) return;
  // The period kept has ended: the store's records say whether it renewed.
  const bool wasDue = state->IsCanReceiveSubscriptionRenewalsReward;
  SyncSubscriptions(false);
  // A renewed subscription keeps its flag through the sync and is not a lapse; only a flag that
  // the fresh record cleared counts.
  const bool lapsed = (noAdsEnded && !state->IsNoAdsSubscriptionPurchased) ||
                      (goldEnded && !state->IsGoldMembershipSubscriptionPurchased);
  if (lapsed) {
    engine::Log::Info("[IAPManager] A subscription has expired; its benefits end");
    if (auto* hub = MenuManager::Instance()) hub->CheckingNoAdButtonsStatus(false);
  }
  if (lapsed || state->IsCanReceiveSubscriptionRenewalsReward != wasDue) Save();
}

void IAPManager::Update() {
  // Unscaled time keeps the check going while game time is slowed or paused. A check at 12.4
  // seconds puts the next at 13.4 or the first frame after it.
  const double t = engine::Engine::Current().time().unscaledTime;
  if (t < nextExpiryCheck_) return;
  nextExpiryCheck_ = t + 1;
  CheckSubscriptionExpiry();
}

void IAPManager::OnDestroy() {
  // The store is shared and may outlive this object, so it must drop the listener before the
  // reference is released.
  if (store_) store_->Detach(this);
  store_ = nullptr;
  Singleton<IAPManager>::OnDestroy();
}

// ---- Purchase ---------------------------------------------------------------------------------

void IAPManager::ClearWaiting() {
  // Cleared together, because IsPurchaseWaiting() takes a set success or fail callback to mean a
  // purchase is still running.
  _PurchaseSuccess = nullptr;
  _PurchaseFail = nullptr;
  _PurchaseRestore = nullptr;
}

void IAPManager::Purchase(IAPItem item, std::function<void(const std::string&)> purchaseSuccess,
                          std::function<void()> purchaseFail,
                          std::function<void(const std::vector<IAPItem>&)> purchaseRestore) {
  _IsRestore = false;
  // ProcessPurchase compares deliveries with this item, so one for another product does not use up
  // the waiting callback.
  _tempPurchase = item;
  const std::string id = GetProductId(item);
  if (auto* analytics = GameAnalyticsManager::Instance()) analytics->EventIAPPopupClickBuy(id);
  if (id.empty()) {
    lastPurchaseOutcome = "no product";
    ClearWaiting();
    if (purchaseFail) purchaseFail();
    return;
  }
  // Stored before PurchaseID, which can answer them before it returns, for example when the
  // product is unavailable or already owned.
  _PurchaseSuccess = std::move(purchaseSuccess);
  _PurchaseFail = std::move(purchaseFail);
  _PurchaseRestore = std::move(purchaseRestore);
  PurchaseID(item, id);
}

void IAPManager::FailWaitingPurchase(const std::string& productId, PurchaseFailureReason reason) {
  if (auto* analytics = GameAnalyticsManager::Instance()) analytics->EventPurchaseFailed(productId, "", reason);
  lastPurchaseOutcome = std::string(ToString(reason));
  // Moved out and cleared before it runs, so a callback that starts another purchase does not have
  // its new callbacks wiped.
  auto fail = std::move(_PurchaseFail);
  ClearWaiting();
  if (fail) fail();
}

// Ends in one of four ways: an immediate failure, a restore of a permanent product already owned,
// a change of subscription, or a plain purchase. The last two are answered later through the
// listener methods.
void IAPManager::PurchaseID(IAPItem item, const std::string& productId) {
  if (!IsInitialized()) {
    FailWaitingPurchase(productId, PurchaseFailureReason::ProductUnavailable);
    return;
  }
  const auto product = store_->FindProduct(productId);
  if (!product || !product->availableToPurchase) {
    FailWaitingPurchase(productId, PurchaseFailureReason::ProductUnavailable);
    return;
  }
  const sdk::ProductKind kind = KindOf(item);
  if (kind == sdk::ProductKind::NonConsumable && product->hasReceipt) {
    // Owned already: nothing is bought; the ownership comes back from the store's receipt.
    _IsRestore = true;
    RestoreSuccess(productId, product->transactionId);
    Save();
    lastPurchaseOutcome = "restored";
    // Without a restore callback the fail callback answers instead, so the caller is not left
    // waiting. The list passed on holds what was restored since the store was started, not only
    // this item.
    auto restore = std::move(_PurchaseRestore);
    auto fail = std::move(_PurchaseFail);
    ClearWaiting();
    if (restore)
      restore(_RestoreIDs);
    else if (fail)
      fail();
    return;
  }
  _IsRestore = false;
  if (kind == sdk::ProductKind::Subscription) {
    // Looks for a subscription that has a receipt. A different one is changed into the requested
    // one; the same one ends the search and goes on to the plain purchase below.
    for (const std::string& current : IDs_Subscription) {
      const auto owned = store_->FindProduct(current);
      if (!owned || !owned->hasReceipt) continue;
      if (current != productId) {
        // Index 1 is item 20, the gold membership. Moving up to it takes effect at once with time
        // prorated, while moving to item 19 is deferred.
        const bool upgrade = productId == IDs_Subscription[1];
        store_->ChangeSubscription(current, productId,
                                   upgrade ? sdk::ProrationMode::ImmediateWithTimeProration : sdk::ProrationMode::Deferred);
        return;
      }
      break;
    }
  }
  store_->Purchase(productId);
}

// Complete lets the store close the transaction; Pending keeps it open for another delivery. The
// order matters: unknown products leave first, restores follow their own duplicate rules, and
// recorded transactions are confirmed before anything can be granted again.
sdk::ProcessingResult IAPManager::ProcessPurchase(const sdk::Delivery& delivery) {
  if (delivery.productId.empty()) return sdk::ProcessingResult::Complete;
  GameState* state = State();
  const IAPItem item = GetIapTypeWithProductId(delivery.productId);
  if (!state || item == IAPItem::NA) {
    // Not ours to grant now (no state yet, or an id this configuration does not know): the store
    // keeps it and delivers it again at the next start.
    engine::Log::Warning("[IAPManager] Delivery of {} kept for later", delivery.productId);
    return sdk::ProcessingResult::Pending;
  }
  if (delivery.restored) {
    RestoreSuccess(delivery.productId, delivery.transactionId);
    return Save() ? sdk::ProcessingResult::Complete : sdk::ProcessingResult::Pending;
  }
  if (IsTransactionRecorded(*state, delivery.transactionId)) {
    // Granted before the game went away, not yet confirmed: confirm only.
    engine::Log::Info("[IAPManager] {} ({}) was granted already; confirming it", delivery.productId, delivery.transactionId);
    return sdk::ProcessingResult::Complete;
  }
  if (item == IAPItem::IAP_SUBSCRIPTION || item == IAPItem::IAP_GOLD_MEMBERSHIP) {
    // The flag is set after the sync, because a store record that does not show the new
    // subscription yet would make the sync clear it.
    SyncSubscriptions(false);
    (item == IAPItem::IAP_SUBSCRIPTION ? state->IsNoAdsSubscriptionPurchased : state->IsGoldMembershipSubscriptionPurchased) = true;
  }
  // The record and the grant reach the save together, before the store hears "complete".
  if (_PurchaseSuccess && item == _tempPurchase) {
    // Recorded before the callback runs, so code the callback reaches already sees this
    // transaction as granted.
    state->Purchasing(item, delivery.transactionId);
    auto success = std::move(_PurchaseSuccess);
    ClearWaiting();
    lastPurchaseOutcome = "granted";
    success(delivery.transactionId);
  } else if (PurchaseGrants::CanGrant(item)) {
    // Reached when no matching callback waits, as after a deferred purchase, whose callbacks were
    // cleared, or a delivery following a restart.
    state->Purchasing(item, delivery.transactionId);
    GrantUnmatched(item, delivery.transactionId);
  } else {
    // Nothing has been recorded at this point, so a later delivery of the same transaction is
    // still treated as new.
    return sdk::ProcessingResult::Pending;
  }
  return Save() ? sdk::ProcessingResult::Complete : sdk::ProcessingResult::Pending;
}

bool IAPManager::GrantUnmatched(IAPItem item, const std::string& transactionId) {
  engine::Log::Info("[IAPManager] Granting {} ({}) delivered without a waiting purchase", ToString(item), transactionId);
  const bool granted = PurchaseGrants::GrantDelivered(item, transactionId);
  if (granted) lastPurchaseOutcome = "granted";
  return granted;
}

void IAPManager::OnPurchaseFailed(const std::string& productId, sdk::PurchaseFailureReason reason) {
  // An earlier purchase still being pending is no final answer, so the callbacks stay in place.
  if (reason == sdk::PurchaseFailureReason::ExistingPurchasePending) return;
  // With nobody waiting, for instance after a deferral, the failure changes neither the outcome
  // nor the analytics.
  if (!_PurchaseFail && !_PurchaseSuccess) return;
  // The store's reasons and the game's come in the same order.
  FailWaitingPurchase(productId, static_cast<PurchaseFailureReason>(static_cast<int>(reason)));
}

void IAPManager::OnPurchaseDeferred(const std::string& productId) {
  // Granted when the store delivers it; the player is told it waits.
  engine::Log::Info("[IAPManager] {} waits for approval", productId);
  lastPurchaseOutcome = "pending";
  // The wait ends here without calling either callback; an approved delivery later goes through
  // GrantUnmatched.
  ClearWaiting();
  if (auto* hub = MenuManager::Instance()) {
    hub->ShowLoadingPopup(false);
    hub->DisplayAlertMessagePopup("Purchase pending approval");
  }
}

// ---- Restore ----------------------------------------------------------------------------------

void IAPManager::Restore(std::function<void(const std::vector<IAPItem>&)> restoreSuccess,
                         std::function<void()> restoreFail, std::function<void()> nothingRestore) {
  if (!IsInitialized()) {
    if (restoreFail) restoreFail();
    return;
  }
  _IsRestore = true;
  _RestoreSuccess = std::move(restoreSuccess);
  _RestoreFail = std::move(restoreFail);
  _RestoreNothing = std::move(nothingRestore);
  // RestoreSuccess refills this list as deliveries arrive, and AnswerRestore reads it to tell
  // "restored" from "nothing to restore".
  restoredNow_.clear();
  // The number ties an answer to its request. If request 3 times out, the counter moves to 4, and
  // a store answer still carrying 3 is ignored; the timeout is dropped in the same way when the
  // store answers first.
  const int request = ++restoreRequest_;
  engine::Ref<IAPManager> self(this);
  store_->RestoreTransactions([self, request](bool ok) {
    IAPManager* me = self.Get();
    if (me && me->restoreRequest_ == request) me->AnswerRestore(ok);
  });
  StartRoutine(RestoreTimeout(request));
}

engine::Routine IAPManager::RestoreTimeout(int request) {
  // Waits in real time, so a paused or slowed game does not stretch the limit.
  co_await engine::WaitRealtime{kRestoreTimeoutSeconds};
  if (restoreRequest_ == request && _IsRestore) AnswerRestore(false);
}

void IAPManager::AnswerRestore(bool ok) {
  _IsRestore = false;
  ++restoreRequest_;  // a late answer of this request is dropped
  // The callbacks leave the members before one of them is called, so a request cannot be answered
  // twice. A failure wins over whatever was restored so far; an empty list counts as nothing to
  // restore.
  auto success = std::move(_RestoreSuccess);
  auto fail = std::move(_RestoreFail);
  auto nothing = std::move(_RestoreNothing);
  _RestoreSuccess = nullptr;
  _RestoreFail = _RestoreNothing = nullptr;
  if (!ok) {
    if (fail) fail();
  } else if (restoredNow_.empty()) {
    if (nothing) nothing();
  } else if (success) {
    success(restoredNow_);
  }
}

void IAPManager::RestoreSuccess(const std::string& productId, const std::string& transactionId) {
  GameState* state = State();
  const IAPItem item = GetIapTypeWithProductId(productId);
  // This list keeps repeats, while restoredNow_ below names an item once per request even if the
  // store reports it several times.
  _RestoreIDs.push_back(item);
  if (std::find(restoredNow_.begin(), restoredNow_.end(), item) == restoredNow_.end()) restoredNow_.push_back(item);
  if (!state || item == IAPItem::NA) return;
  const bool subscription = item == IAPItem::IAP_SUBSCRIPTION || item == IAPItem::IAP_GOLD_MEMBERSHIP;
  if (!subscription) {
    // Ownership comes back as a record; counted once however often the store reports it.
    if (!state->HasPurchasing(productId)) state->Purchasing(item, transactionId);
    return;
  }
  // The sync comes first so that the flag read next reflects the store's present record; an
  // expired subscription then gets no gift.
  SyncSubscriptions(false);
  const bool active = item == IAPItem::IAP_SUBSCRIPTION ? state->IsNoAdsSubscriptionPurchased
                                                        : state->IsGoldMembershipSubscriptionPurchased;
  // If the store reports the same transaction twice, the second report stops here and neither the
  // count nor the gift is repeated.
  if (!active || IsTransactionRecorded(*state, transactionId)) return;
  // The gift and the count go with the store transaction, once.
  state->Purchasing(item, transactionId);
  if (item == IAPItem::IAP_SUBSCRIPTION) {
    // A count above zero also makes the first-time reward methods return early, so a restore and a
    // queued reward do not both pay.
    state->NumberOfSubscriptionPurchased += 1;
  } else {
    state->NumberOfGoldMembershipPurchased += 1;
    if (auto* hub = MenuManager::Instance()) hub->GoldMembershipAddOnGift();
  }
}

// ---- First-time subscription rewards ----------------------------------------------------------

void IAPManager::UpdateFirstTimeRewardOfNoAdsSubscription() {
  GameState* state = State();
  // Checked again here because the call may have been queued until loading ended, and a restore
  // may have raised the count meanwhile.
  if (!state || state->NumberOfSubscriptionPurchased > 0) return;
  state->NumberOfSubscriptionPurchased += 1;
  // With the transaction recorded, a later delivery of it is only confirmed and grants nothing
  // more.
  if (subscriptionInfo && !IsTransactionRecorded(*state, subscriptionInfo->transactionId))
    state->Purchasing(IAPItem::IAP_SUBSCRIPTION, subscriptionInfo->transactionId);
  if (auto* hub = MenuManager::Instance()) hub->NoAdsSubscriptionGeneralReward(PowerPoint(), false, 2);
  Save();
}

// Follows the same steps as its no-ads counterpart: recheck the count, raise it, record the
// transaction, then reward. The membership also brings the add-on gift, which is the only part a
// restore hands out.
void IAPManager::UpdateFirstTimeRewardOfGoldMembershipSubscription() {
  GameState* state = State();
  if (!state || state->NumberOfGoldMembershipPurchased > 0) return;
  state->NumberOfGoldMembershipPurchased += 1;
  if (goldMembershipInfo && !IsTransactionRecorded(*state, goldMembershipInfo->transactionId))
    state->Purchasing(IAPItem::IAP_GOLD_MEMBERSHIP, goldMembershipInfo->transactionId);
  if (auto* hub = MenuManager::Instance()) {
    hub->GoldMembershipGeneralReward(PowerPoint());
    hub->GoldMembershipAddOnGift();
  }
  // Saved last, so the count, the record and state changes made by the rewards go into one save.
  Save();
}
