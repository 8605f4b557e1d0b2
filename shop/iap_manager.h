#pragma once
// The store layer between the game and the platform store: the twenty products and their ids,
// prices, purchase, delivery, restore and the subscription flags.
//
// A purchase is granted exactly once: every delivery is matched to its product; the grant is
// recorded in the player state with the store's transaction id and saved before the store is told
// the purchase is complete. A delivery the store makes again (the game was killed between the two)
// whose transaction is already recorded is only confirmed.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/iap_item.h"
#include "core/singleton.h"
#include "engine/routine.h"
#include "sdk/store_service.h"
#include "shop/purchase_failure_reason.h"

class GameState;

class IAPManager : public Singleton<IAPManager>, public sdk::StoreListener {
 public:
  static constexpr float DEFAULT_LOCALIZED_PRICE = 1.99f;
  static constexpr double kRestoreTimeoutSeconds = 10;

  IAPManager();

  // ---- Queries ----
  // The item's current id; empty for NA or a value outside 1 to 20.
  std::string GetProductId(IAPItem item) const;
  // The item with this current id (consumables, then permanent products, then subscriptions); NA.
  IAPItem GetIapTypeWithProductId(const std::string& productId) const;
  // The name of that item; "NA" when none has the id.
  std::string GetPackIdWithProductId(const std::string& productId) const;
  // The item named exactly by the text, or given by its number; NA.
  static IAPItem GetIapType(const std::string& packId);
  static float GetDefaultPrice(IAPItem item);
  static sdk::ProductKind KindOf(IAPItem item);
  // The store's price text, else "$" and the item's default price.
  std::string GetLocalizedPriceString(IAPItem item) const;
  // The store's price, else the item's default price (never a fake price below the real one).
  float GetLocalizedPrice(IAPItem item) const;
  // The running store gave this item's price (not the built-in default).
  bool HasStorePrice(IAPItem item) const;
  bool IsSubscription(const std::string& productId) const;
  bool IsInitialized() const { return store_ != nullptr && initialized_; }
  bool IsInitFinished() const { return initFinished_; }
  bool EnableGameIAP() const { return enableGameIAP; }
  const std::optional<sdk::SubscriptionRecord>& SubscriptionInfo() const { return subscriptionInfo; }
  const std::optional<sdk::SubscriptionRecord>& GoldMembershipInfo() const { return goldMembershipInfo; }
  // The transaction was granted and recorded in this player state.
  static bool IsTransactionRecorded(const GameState& state, const std::string& transactionId);

  // ---- Commands ----
  // In-app purchases are on.
  bool enableGameIAP = true;
  // Not online: nothing. Online: "config_control_IAP" {EnableGameIAP} (kept when absent); enabled:
  // the product ids from "config_shop_product", then isEnable; disabled: isDisable.
  void RemoteConfigUpdate(bool isOnline, std::function<void()> isEnable, std::function<void()> isDisable = nullptr);
  void UpdateProductId(const std::string& packId, const std::string& productId);
  // Starts the store when none runs.
  void InitIAPStore();
  // One purchase waits at a time; exactly one of its callbacks answers it.
  void Purchase(IAPItem item, std::function<void(const std::string&)> purchaseSuccess,
               std::function<void()> purchaseFail = nullptr,
               std::function<void(const std::vector<IAPItem>&)> purchaseRestore = nullptr);
  void PurchaseID(IAPItem item, const std::string& productId);
  // Asks the store for the account's purchases again; answers exactly one callback, also when the
  // store does not answer in time.
  void Restore(std::function<void(const std::vector<IAPItem>&)> restoreSuccess, std::function<void()> restoreFail,
               std::function<void()> nothingRestore);
  void UpdateFirstTimeRewardOfNoAdsSubscription();
  void UpdateFirstTimeRewardOfGoldMembershipSubscription();
  // Drops subscription benefits whose store record has expired (device clock).
  void CheckSubscriptionExpiry();

  // ---- The platform store's listener ----
  void OnInitialized() override;
  void OnInitializeFailed(sdk::InitFailureReason reason, const std::string& message) override;
  sdk::ProcessingResult ProcessPurchase(const sdk::Delivery& delivery) override;
  void OnPurchaseFailed(const std::string& productId, sdk::PurchaseFailureReason reason) override;
  void OnPurchaseDeferred(const std::string& productId) override;

  // What the last purchase ended with ("granted", "pending", or the failure reason).
  std::string lastPurchaseOutcome;
  std::vector<IAPItem> RestoreIDs() const { return _RestoreIDs; }
  bool IsRestoreMode() const { return _IsRestore; }
  // A purchase was started and the store has not answered it yet.
  bool IsPurchaseWaiting() const { return _PurchaseSuccess || _PurchaseFail; }

  void Update() override;
  void OnDestroy() override;

 private:
  void RestoreSuccess(const std::string& productId, const std::string& transactionId);
  void FailWaitingPurchase(const std::string& productId, PurchaseFailureReason reason);
  void ClearWaiting();
  void SyncSubscriptions(bool queueFirstRewards);
  bool GrantUnmatched(IAPItem item, const std::string& transactionId);
  void AnswerRestore(bool ok);
  engine::Routine RestoreTimeout(int request);
  GameState* State() const;
  bool Save() const;

  IAPItem _tempPurchase = IAPItem::NA;
  std::vector<std::string> IDs_Consumable, IDs_NonConsumable, IDs_Subscription;
  std::shared_ptr<sdk::StoreService> store_;
  bool initStarted_ = false;
  bool initialized_ = false;
  bool initFinished_ = false;
  bool _IsRestore = false;
  int restoreRequest_ = 0;
  std::vector<IAPItem> _RestoreIDs;
  std::vector<IAPItem> restoredNow_;  // restored in the running request
  std::function<void(const std::string&)> _PurchaseSuccess;
  std::function<void()> _PurchaseFail;
  std::function<void(const std::vector<IAPItem>&)> _PurchaseRestore;
  std::function<void(const std::vector<IAPItem>&)> _RestoreSuccess;
  std::function<void()> _RestoreFail, _RestoreNothing;
  std::optional<sdk::SubscriptionRecord> subscriptionInfo, goldMembershipInfo;
  double nextExpiryCheck_ = 0;
};
