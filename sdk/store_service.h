#pragma once
// The platform store's in-app purchase service as the game's store layer talks to it: products
// registered by kind, an asynchronous start, purchases answered later, deliveries that stay
// unfinished until the game confirms them (and come again at the next start until then),
// subscriptions with purchase and expiry dates, and a restore that delivers the account's
// lasting purchases again. Every answer arrives on the main thread in a later frame.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

enum class ProductKind { Consumable = 0, NonConsumable = 1, Subscription = 2 };

enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown,
};
const char* ToString(PurchaseFailureReason reason);
std::optional<PurchaseFailureReason> ParsePurchaseFailureReason(const std::string& name);

enum class InitFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

// How a tier change between two subscriptions is charged.
enum class ProrationMode { ImmediateWithTimeProration, Deferred };

struct ProductDefinition {
  std::string id;
  ProductKind kind = ProductKind::Consumable;
  double consolePrice = 0.99;  // the price set in the store's console for this product
};

struct Product {
  ProductDefinition definition;
  bool availableToPurchase = true;
  bool hasReceipt = false;          // owned: a lasting product bought, or a subscription running
  std::string transactionId;        // the receipt's transaction, when it has one
  std::string localizedPriceString; // "$4.99"
  double localizedPrice = 0;
};

struct SubscriptionRecord {
  std::string productId;
  std::string transactionId;
  std::int64_t purchaseUtcMicros = 0;
  std::int64_t expiryUtcMicros = 0;
  bool isFreeTrial = false;
  bool IsActive(std::int64_t nowUtcMicros) const { return expiryUtcMicros > nowUtcMicros; }
};

// One purchase the store hands to the game.
struct Delivery {
  std::string productId;
  std::string transactionId;
  bool restored = false;  // delivered again by a restore
};

enum class ProcessingResult { Complete, Pending };

class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitialized() = 0;
  virtual void OnInitializeFailed(InitFailureReason reason, const std::string& message) = 0;
  // Complete finishes the purchase (a consumable is consumed); Pending keeps it unfinished, to be
  // confirmed later or delivered again at the next start.
  virtual ProcessingResult ProcessPurchase(const Delivery& delivery) = 0;
  virtual void OnPurchaseFailed(const std::string& productId, PurchaseFailureReason reason) = 0;
  // The purchase waits for an approval outside the game (a parent, a bank); it is delivered then.
  virtual void OnPurchaseDeferred(const std::string& productId) = 0;
};

class StoreService {
 public:
  virtual ~StoreService() = default;
  virtual void Initialize(const std::vector<ProductDefinition>& products, StoreListener* listener) = 0;
  // Forgets the listener (the game goes away); nothing more is delivered to it.
  virtual void Detach(StoreListener* listener) = 0;
  virtual bool IsReady() const = 0;
  virtual std::vector<Product> Products() const = 0;
  virtual std::optional<Product> FindProduct(const std::string& productId) const = 0;
  virtual void Purchase(const std::string& productId) = 0;
  virtual void ChangeSubscription(const std::string& fromProductId, const std::string& toProductId,
                                  ProrationMode mode) = 0;
  // Finishes a purchase delivered as Pending.
  virtual void ConfirmPendingPurchase(const std::string& transactionId) = 0;
  virtual std::optional<SubscriptionRecord> Subscription(const std::string& productId) const = 0;
  // Delivers the lasting purchases and running subscriptions again (restored), then done(ok).
  virtual void RestoreTransactions(std::function<void(bool ok)> done) = 0;
};

// The stand-in the game uses: it sells whatever the game registers, keeps its transactions in a
// file of its own in the data folder (apart from the game's save, as a platform store keeps
// them), and answers each purchase as scripted (`store next ...` in the driver), by default
// approving it after a short delay; its subscriptions renew only while `store renewals on`.
class LocalStoreService : public StoreService {
 public:
  enum class Answer { Approve, Decline, Cancel, Pending, Fail };
  struct ScriptedAnswer {
    Answer answer = Answer::Approve;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
  };
  struct Transaction {
    std::string id;  // "T<serial>-<random part>": never the same twice on an account, even after its file is lost
    std::string productId;
    ProductKind kind = ProductKind::Consumable;
    std::string state;  // "pending" (awaiting approval), "unfinished" (delivered, not confirmed), "finished"
    std::int64_t purchaseUtcMicros = 0;
    std::int64_t expiryUtcMicros = 0;  // subscriptions only
    bool isFreeTrial = false;
    bool IsActiveAt(std::int64_t nowUtcMicros) const { return expiryUtcMicros > nowUtcMicros; }
  };

  static constexpr const char* kFileName = "store-receipts.json";
  static constexpr double kAnswerDelaySeconds = 0.5;
  static constexpr std::int64_t kWeekMicros = 7LL * 86400 * 1000000;
  static constexpr std::int64_t kMonthMicros = 30LL * 86400 * 1000000;
  static constexpr std::int64_t kTrialMicros = 3LL * 86400 * 1000000;
  // The highest serial the receipts file may hold, far below any overflow.
  static constexpr std::int64_t kMaxSerial = std::int64_t{1} << 53;

  // The file lives in dataDir; an empty dataDir keeps everything in memory.
  explicit LocalStoreService(std::string dataDir);
  ~LocalStoreService() override;

  void Initialize(const std::vector<ProductDefinition>& products, StoreListener* listener) override;
  void Detach(StoreListener* listener) override;
  bool IsReady() const override { return ready_; }
  std::vector<Product> Products() const override;
  std::optional<Product> FindProduct(const std::string& productId) const override;
  void Purchase(const std::string& productId) override;
  void ChangeSubscription(const std::string& fromProductId, const std::string& toProductId, ProrationMode mode) override;
  void ConfirmPendingPurchase(const std::string& transactionId) override;
  std::optional<SubscriptionRecord> Subscription(const std::string& productId) const override;
  void RestoreTransactions(std::function<void(bool ok)> done) override;

  // ---- The driver's `store` command ----
  // The answer to the next purchase; answers queue in order.
  void ScriptNext(ScriptedAnswer answer);
  // Approves every purchase waiting for approval; each is delivered now when the game's store is
  // running, else at its next start. The number approved.
  int ApprovePending();
  // Products, transactions and subscriptions as text.
  std::string Describe() const;
  // Refuses starts while set (a store that cannot be reached).
  bool unavailable = false;
  // Whether the running subscription renews at the end of each period, as the account is charged
  // again (off: it runs out at its expiry). Kept with the receipts.
  void SetRenewals(bool on);
  bool renewals() const { return renewals_; }

  const std::vector<Transaction>& transactions() const { return transactions_; }
  std::string path() const { return path_; }

 private:
  void Load();
  void SaveFile() const;
  struct Waiting {
    double due;               // unscaled engine time
    std::uint64_t generation;
    std::function<void()> action;
  };
  void Later(double seconds, std::function<void()> action);
  void Poll(std::shared_ptr<Waiting> waiting);
  void Deliver(const std::string& transactionId, bool restored);
  void AnswerPurchase(const std::string& productId, const std::optional<std::string>& replacing);
  Transaction* FindTransaction(const std::string& id);
  const Transaction* LastingTransaction(const std::string& productId) const;
  std::int64_t Now() const;
  // With renewals on, moves the running subscription's expiry on by whole periods past now, as
  // the store renews it at each period's end; a query brings renewals in as the clock passes them.
  void RenewDue() const;
  static bool IsWeekly(const std::string& productId);

  std::string path_;
  std::vector<ProductDefinition> products_;
  // Mutable: a renewal comes due with the clock and is taken in by the query that sees it.
  mutable std::vector<Transaction> transactions_;
  bool renewals_ = false;
  std::deque<ScriptedAnswer> script_;
  std::int64_t nextSerial_ = 1;
  StoreListener* listener_ = nullptr;
  bool ready_ = false;
  std::uint64_t generation_ = 0;  // a Detach drops answers scheduled before it
};

}  // namespace sdk
