/*
 * Acts out a store account: it answers purchases from a script, keeps the transactions in a JSON
 * file and reports to one listener. Initialize, purchases and restores go through Later and Poll,
 * so answers come through the engine's dispatcher and a Detach voids those still waiting. A
 * transaction is pending, unfinished or finished: approval makes it unfinished, and Deliver or
 * ConfirmPendingPurchase finishes it. New transactions are saved before the listener hears of
 * them, so an unfinished one is delivered again after the next Initialize. Ownership reads pass
 * through RenewDue, which may extend a subscription and write the file.
 */
#include "sdk/store_service.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/json_fields.h"
#include "engine/json_parse.h"
#include "engine/log.h"

namespace sdk {

namespace {

// Read in both directions, by ToString and ParsePurchaseFailureReason. SaveFile writes these names
// for scripted answers, so after a rename Load would read an older file's reason as Unknown.
constexpr std::pair<PurchaseFailureReason, const char*> kReasons[] = {
    {PurchaseFailureReason::PurchasingUnavailable, "PurchasingUnavailable"},
    {PurchaseFailureReason::ExistingPurchasePending, "ExistingPurchasePending"},
    {PurchaseFailureReason::ProductUnavailable, "ProductUnavailable"},
    {PurchaseFailureReason::SignatureInvalid, "SignatureInvalid"},
    {PurchaseFailureReason::UserCancelled, "UserCancelled"},
    {PurchaseFailureReason::PaymentDeclined, "PaymentDeclined"},
    {PurchaseFailureReason::DuplicateTransaction, "DuplicateTransaction"},
    {PurchaseFailureReason::Unknown, "Unknown"},
};

const char* AnswerName(LocalStoreService::Answer a) {
  switch (a) {
    case LocalStoreService::Answer::Approve: return "approve";
    case LocalStoreService::Answer::Decline: return "decline";
    case LocalStoreService::Answer::Cancel: return "cancel";
    case LocalStoreService::Answer::Pending: return "pending";
    case LocalStoreService::Answer::Fail: return "fail";
  }
  // Reached only by a value outside the enum, since the switch returns for each named answer.
  return "approve";
}

// Inverts AnswerName by trying each answer, so the two cannot disagree on spelling. A new answer
// must be added to this list as well, or Load would skip it as unknown.
std::optional<LocalStoreService::Answer> ParseAnswer(const std::string& s) {
  for (auto a : {LocalStoreService::Answer::Approve, LocalStoreService::Answer::Decline, LocalStoreService::Answer::Cancel,
                 LocalStoreService::Answer::Pending, LocalStoreService::Answer::Fail})
    if (s == AnswerName(a)) return a;
  return std::nullopt;
}

std::string PriceText(double price) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "$%.2f", price);
  return buf;
}

// The serial a transaction id carries ("T12" or "T12-5f3a09c1"), 0 when it carries none.
std::int64_t SerialOf(const std::string& id) {
  std::int64_t serial = 0;
  if (id.size() < 2 || id[0] != 'T') return 0;
  // Parsing stops at the first non-digit, so "T12-5f3a09c1" gives 12. A number too large for 64
  // bits sets ec and gives 0. The clamp stays one below kMaxSerial so that Load can add 1 without
  // passing the limit.
  const auto [end, ec] = std::from_chars(id.data() + 1, id.data() + id.size(), serial);
  return ec == std::errc() ? std::clamp<std::int64_t>(serial, 0, LocalStoreService::kMaxSerial - 1) : 0;
}

// A part no earlier history of the account can have made: a receipts file lost or damaged starts
// its serials again, and the game's save still records the transactions numbered before.
std::string Nonce() {
  static std::random_device source;
  char buf[16];
  // Pads to eight hex digits, which with the terminator fit the 16 bytes.
  std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(source()));
  return buf;
}

std::string DateText(std::int64_t utcMicros) {
  // Whole seconds only: 1500000 microseconds become second 1, printed as "1970-01-01 00:00:01" in
  // UTC.
  const std::time_t t = static_cast<std::time_t>(utcMicros / 1000000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

}  // namespace

const char* ToString(PurchaseFailureReason reason) {
  for (const auto& [r, name] : kReasons)
    if (r == reason) return name;
  return "Unknown";
}

std::optional<PurchaseFailureReason> ParsePurchaseFailureReason(const std::string& name) {
  for (const auto& [r, n] : kReasons)
    if (name == n) return r;
  return std::nullopt;
}

// An empty dataDir leaves path_ empty, and Load and SaveFile then return at once, so the account
// lives in memory only.
LocalStoreService::LocalStoreService(std::string dataDir)
    : path_(dataDir.empty() ? std::string() : engine::files::Join(dataDir, kFileName)) {
  Load();
}

LocalStoreService::~LocalStoreService() = default;

// Falls back to a device clock of its own, so dates stay real when no engine is running.
std::int64_t LocalStoreService::Now() const {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e ? e->clock().UtcNowMicros() : engine::DeviceClock().UtcNowMicros();
}

// Runs from the constructor and salvages what it can: a bad entry is skipped alone and the good
// ones are kept. A missing file leaves the initial values in place.
void LocalStoreService::Load() {
  if (path_.empty()) return;
  const auto text = engine::files::ReadFile(path_);
  if (!text) return;
  const nlohmann::json doc = engine::ParseJson(*text);
  if (!doc.is_object()) {
    // The account's history is not ours to drop: keep the broken file aside and start clean.
    engine::Log::Error("[Store] {} is not readable; kept aside as {}", path_, engine::files::KeepAside(path_));
    return;
  }
  bool damaged = false;
  const auto skip = [&](const char* what, std::size_t index, const std::string& why) {
    engine::Log::Error("[Store] {}: {} {} skipped ({})", path_, what, index, why);
    damaged = true;
  };
  std::int64_t serial = nextSerial_;
  engine::JsonFields top(doc);
  top.Integer("nextSerial", serial, 1, kMaxSerial);
  if (!top.ok() || !top.adjusted().empty()) {
    engine::Log::Error("[Store] {}: \"nextSerial\" is broken; numbering on above the transactions", path_);
    // Restarting at 1 is enough, because the loop below raises the serial past each transaction it
    // keeps.
    serial = 1;
  }
  if (const auto it = doc.find("renewals"); it != doc.end() && it->is_boolean()) renewals_ = it->get<bool>();
  if (const auto it = doc.find("transactions"); it != doc.end() && it->is_array()) {
    for (std::size_t i = 0; i < it->size(); ++i) {
      Transaction tx;
      int kind = 0;
      engine::JsonFields f((*it)[i]);
      f.Text("id", tx.id)
          .Text("productId", tx.productId)
          .Integer("kind", kind, 0, 2)
          .Text("state", tx.state)
          .Integer("purchaseUtcMicros", tx.purchaseUtcMicros, 0, engine::kMaxUtcMicros)
          .Integer("expiryUtcMicros", tx.expiryUtcMicros, 0, engine::kMaxUtcMicros)
          .Flag("isFreeTrial", tx.isFreeTrial);
      if (!f.ok()) {
        skip("transaction", i, f.error());
        continue;
      }
      if (tx.id.empty() || tx.productId.empty()) {
        skip("transaction", i, "no id or product");
        continue;
      }
      if (!f.adjusted().empty())
        engine::Log::Warning("[Store] {}: transaction {} held out of range: {}", path_, tx.id, f.adjusted());
      tx.kind = static_cast<ProductKind>(kind);
      // Any other state text counts as finished, so such a transaction is not delivered again at
      // start.
      if (tx.state != "pending" && tx.state != "unfinished") tx.state = "finished";
      // Keeps new ids above the loaded ones even when "nextSerial" lags behind: a loaded
      // "T12-5f3a09c1" makes the next serial at least 13.
      serial = std::max(serial, SerialOf(tx.id) + 1);
      transactions_.push_back(std::move(tx));
    }
  } else if (it != doc.end()) {
    skip("the list of transactions", 0, "not a list");
  }
  if (const auto it = doc.find("next"); it != doc.end() && it->is_array()) {
    for (std::size_t i = 0; i < it->size(); ++i) {
      std::string answerName, reasonName;
      engine::JsonFields f((*it)[i]);
      f.Text("answer", answerName).Text("reason", reasonName);
      const auto answer = ParseAnswer(answerName);
      if (!f.ok() || !answer) {
        skip("scripted answer", i, f.ok() ? "unknown answer \"" + answerName + "\"" : f.error());
        continue;
      }
      // An unknown reason name does not cost the entry; it only becomes Unknown.
      script_.push_back({*answer, ParsePurchaseFailureReason(reasonName).value_or(PurchaseFailureReason::Unknown)});
    }
  }
  nextSerial_ = std::min(serial, kMaxSerial);
  if (damaged) {
    // What was skipped stays readable in the kept-aside copy; the rest is written back at once.
    engine::Log::Error("[Store] {} is damaged; kept aside as {}", path_, engine::files::KeepAside(path_));
    SaveFile();
  }
}

// Rewrites the whole document from memory, so each change of state, script or renewals must call
// it to last. A failed write is only logged, and the game goes on with the state in memory.
void LocalStoreService::SaveFile() const {
  if (path_.empty()) return;
  nlohmann::json doc = nlohmann::json::object();
  doc["nextSerial"] = nextSerial_;
  doc["renewals"] = renewals_;
  nlohmann::json list = nlohmann::json::array();
  for (const Transaction& t : transactions_)
    list.push_back({{"id", t.id},
                    {"productId", t.productId},
                    {"kind", static_cast<int>(t.kind)},
                    {"state", t.state},
                    {"purchaseUtcMicros", t.purchaseUtcMicros},
                    {"expiryUtcMicros", t.expiryUtcMicros},
                    {"isFreeTrial", t.isFreeTrial}});
  doc["transactions"] = std::move(list);
  nlohmann::json next = nlohmann::json::array();
  for (const ScriptedAnswer& s : script_) next.push_back({{"answer", AnswerName(s.answer)}, {"reason", ToString(s.reason)}});
  doc["next"] = std::move(next);
  if (!engine::files::WriteFileAtomic(path_, doc.dump(2))) engine::Log::Error("[Store] could not write {}", path_);
}

// Stamps the action with the current generation and a due time in unscaled seconds, so a changed
// time scale does not shift answers. With no engine the action is dropped unrun.
void LocalStoreService::Later(double seconds, std::function<void()> action) {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  if (!e) return;
  Poll(std::make_shared<Waiting>(Waiting{e->time().unscaledTime + seconds, generation_, std::move(action)}));
}

void LocalStoreService::Poll(std::shared_ptr<Waiting> waiting) {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  if (!e) return;
  // Once a frame through the dispatcher until the time has come. Each post holds the answer, and
  // the answer holds no post, so an answer never given (a quit, a Detach) is freed with its post.
  e->dispatcher().Post([this, e, waiting] {
    // Detach has raised the generation since this was queued, so the action must not run for a
    // listener that has gone.
    if (waiting->generation != generation_) return;
    // The small tolerance keeps rounding from costing an extra frame. With due at 10.0, a frame at
    // 9.98 posts again and one at 10.0 runs the action.
    if (e->time().unscaledTime + 1e-9 < waiting->due) return Poll(waiting);
    waiting->action();
  });
}

// Returns before any answer: ready_ stays false until the queued step runs, and Deliver does
// nothing while it is false. When the store is unavailable it stays false after the failure report
// too.
void LocalStoreService::Initialize(const std::vector<ProductDefinition>& products, StoreListener* listener) {
  listener_ = listener;
  products_ = products;
  ready_ = false;
  Later(0, [this] {
    if (!listener_) return;
    if (unavailable) {
      listener_->OnInitializeFailed(InitFailureReason::PurchasingUnavailable, "the store cannot be reached");
      return;
    }
    // Set before OnInitialized, so the listener already finds the store ready, and before the
    // deliveries below, which need it.
    ready_ = true;
    listener_->OnInitialized();
    // Purchases approved or delivered but never confirmed come again.
    std::vector<std::string> again;
    for (const Transaction& t : transactions_)
      if (t.state == "unfinished") again.push_back(t.id);
    // The ids were gathered first because Deliver hands control to the listener, which may confirm
    // transactions meanwhile. If it detaches during one delivery, the remaining calls return at
    // once.
    for (const std::string& id : again) Deliver(id, false);
  });
}

// A listener that is no longer the current one changes nothing, so a late Detach cannot cut off
// its successor. Raising the generation voids the actions still waiting in Poll, including
// purchases not yet answered, which then leave no transaction.
void LocalStoreService::Detach(StoreListener* listener) {
  if (listener_ != listener) return;
  listener_ = nullptr;
  ready_ = false;
  ++generation_;
}

std::vector<Product> LocalStoreService::Products() const {
  std::vector<Product> out;
  for (const ProductDefinition& d : products_)
    if (auto p = FindProduct(d.id)) out.push_back(*p);
  return out;
}

// The id alone decides the period: one ending in "30" is monthly, any other is weekly, including
// ids shorter than two characters. So "gold30" gives false and "gold7" gives true.
bool LocalStoreService::IsWeekly(const std::string& productId) {
  return productId.size() < 2 || productId.substr(productId.size() - 2) != "30";
}

void LocalStoreService::SetRenewals(bool on) {
  renewals_ = on;
  SaveFile();
}

// Brings the account up to date lazily, when ownership is read, rather than on a timer. Though
// const, it may change a stored transaction and write the file.
void LocalStoreService::RenewDue() const {
  if (!renewals_) return;
  // One subscription of the group runs at a time: the one bought last; a tier change ended the other.
  Transaction* last = nullptr;
  for (Transaction& t : transactions_)
    if (t.kind == ProductKind::Subscription && t.state != "pending" &&
        (!last || t.purchaseUtcMicros >= last->purchaseUtcMicros))
      last = &t;
  // Only the latest purchase is considered, and on equal times the later entry wins. A
  // subscription ended by ChangeSubscription therefore does not renew once its replacement is
  // approved.
  const std::int64_t now = Now();
  if (!last || last->expiryUtcMicros > now) return;
  // Whole periods are added until the expiry lies in the future, which keeps the renewal day. A
  // weekly one that ran out 10 days ago moves to 3 days ago, then to 4 days ahead.
  const std::int64_t period = IsWeekly(last->productId) ? kWeekMicros : kMonthMicros;
  while (last->expiryUtcMicros <= now) last->expiryUtcMicros += period;
  // The trial covers only the first period, so a renewed subscription is a paid one.
  last->isFreeTrial = false;
  SaveFile();
}

// Finds the transaction that proves ownership: a non-consumable, or a subscription active now,
// after due renewals. Pending ones do not count but unfinished ones do. The last match wins, and
// null means not owned.
const LocalStoreService::Transaction* LocalStoreService::LastingTransaction(const std::string& productId) const {
  RenewDue();
  const Transaction* found = nullptr;
  for (const Transaction& t : transactions_) {
    if (t.productId != productId || t.state == "pending") continue;
    if (t.kind == ProductKind::Consumable) continue;
    if (t.kind == ProductKind::Subscription && !t.IsActiveAt(Now())) continue;
    found = &t;
  }
  return found;
}

// Builds the product from its definition and adds a receipt only when LastingTransaction finds
// one. A consumable transaction or an expired subscription gives none, so the product can be
// bought again.
std::optional<Product> LocalStoreService::FindProduct(const std::string& productId) const {
  const auto it = std::find_if(products_.begin(), products_.end(), [&](const ProductDefinition& d) { return d.id == productId; });
  if (it == products_.end() || productId.empty()) return std::nullopt;
  Product p;
  p.definition = *it;
  p.localizedPrice = it->consolePrice;
  p.localizedPriceString = PriceText(it->consolePrice);
  if (const Transaction* t = LastingTransaction(productId)) {
    p.hasReceipt = true;
    p.transactionId = t->id;
  }
  return p;
}

LocalStoreService::Transaction* LocalStoreService::FindTransaction(const std::string& id) {
  for (Transaction& t : transactions_)
    if (t.id == id) return &t;
  return nullptr;
}

// Hands one transaction to the listener and does nothing without a ready store. Unless the
// listener answers Complete or confirms it, an unfinished transaction stays so and comes back
// after the next Initialize. A restored one is already finished and is not written again.
void LocalStoreService::Deliver(const std::string& transactionId, bool restored) {
  Transaction* t = FindTransaction(transactionId);
  if (!t || !listener_ || !ready_) return;
  const Delivery delivery{t->productId, t->id, restored};
  const ProcessingResult result = listener_->ProcessPurchase(delivery);
  t = FindTransaction(transactionId);  // the listener may have confirmed it meanwhile
  if (t && result == ProcessingResult::Complete && t->state != "finished") {
    t->state = "finished";
    SaveFile();
  }
}

void LocalStoreService::Purchase(const std::string& productId) { AnswerPurchase(productId, std::nullopt); }

// The proration mode has no effect here: the old subscription simply ends when the new one is
// made.
void LocalStoreService::ChangeSubscription(const std::string& fromProductId, const std::string& toProductId, ProrationMode) {
  AnswerPurchase(toProductId, fromProductId);
}

void LocalStoreService::AnswerPurchase(const std::string& productId, const std::optional<std::string>& replacing) {
  ScriptedAnswer answer;
  // The scripted answer is taken when the purchase is asked for, not when it is answered, so
  // purchases in quick succession get their answers in script order. Saving at once keeps a used
  // answer from returning after a restart.
  if (!script_.empty()) {
    answer = script_.front();
    script_.pop_front();
    SaveFile();
  }
  Later(kAnswerDelaySeconds, [this, productId, replacing, answer] {
    if (!listener_) return;
    // The order of checks decides which failure is reported: an unknown product comes first, then
    // a scripted refusal, and ownership last. A scripted Cancel on an owned product therefore
    // reports UserCancelled.
    const auto product = FindProduct(productId);
    if (!product) {
      listener_->OnPurchaseFailed(productId, PurchaseFailureReason::ProductUnavailable);
      return;
    }
    switch (answer.answer) {
      case Answer::Decline: listener_->OnPurchaseFailed(productId, PurchaseFailureReason::PaymentDeclined); return;
      case Answer::Cancel: listener_->OnPurchaseFailed(productId, PurchaseFailureReason::UserCancelled); return;
      case Answer::Fail: listener_->OnPurchaseFailed(productId, answer.reason); return;
      case Answer::Approve:
      case Answer::Pending: break;
    }
    if (product->hasReceipt && product->definition.kind != ProductKind::Consumable) {
      listener_->OnPurchaseFailed(productId, PurchaseFailureReason::DuplicateTransaction);
      return;
    }
    const std::int64_t now = Now();
    // The replaced subscription ends now rather than at its period's end, and only once the checks
    // above have passed, so a refused change leaves it running.
    if (replacing)
      for (Transaction& t : transactions_)
        if (t.productId == *replacing && t.kind == ProductKind::Subscription && t.expiryUtcMicros > now)
          t.expiryUtcMicros = now;
    Transaction tx;
    tx.id = "T" + std::to_string(nextSerial_) + "-" + Nonce();
    // Raised before SaveFile, so the next start cannot hand out the same serial; it holds at
    // kMaxSerial.
    nextSerial_ = std::min(nextSerial_ + 1, kMaxSerial);
    tx.productId = productId;
    tx.kind = product->definition.kind;
    tx.purchaseUtcMicros = now;
    tx.state = answer.answer == Answer::Pending ? "pending" : "unfinished";
    if (tx.kind == ProductKind::Subscription) {
      // The first subscription of a product on the account starts with a free trial.
      const bool first = std::none_of(transactions_.begin(), transactions_.end(),
                                      [&](const Transaction& t) { return t.productId == productId; });
      const bool weekly = IsWeekly(productId);
      // The search for earlier transactions has to run before this one joins the list, or it would
      // find itself. A first weekly purchase lasts kTrialMicros, a later one kWeekMicros; a
      // monthly one gets kMonthMicros and no trial.
      tx.isFreeTrial = first && weekly;
      tx.expiryUtcMicros = now + (tx.isFreeTrial ? kTrialMicros : weekly ? kWeekMicros : kMonthMicros);
    }
    // Copied because tx is moved into the list before the id is used.
    const std::string id = tx.id;
    const bool pending = answer.answer == Answer::Pending;
    transactions_.push_back(std::move(tx));
    // Charged and written before the game hears of it: a kill now delivers it at the next start.
    SaveFile();
    // A pending purchase is only announced; it reaches ProcessPurchase after ApprovePending has
    // made it unfinished.
    if (pending)
      listener_->OnPurchaseDeferred(productId);
    else
      Deliver(id, false);
  });
}

// Acts only on an unfinished transaction, so an unknown id, a second confirmation or a pending
// purchase changes nothing.
void LocalStoreService::ConfirmPendingPurchase(const std::string& transactionId) {
  Transaction* t = FindTransaction(transactionId);
  if (!t || t->state != "unfinished") return;
  t->state = "finished";
  SaveFile();
}

// Gives the record listed last for the product, even when it has expired, so callers must check
// the expiry. A product with only pending purchases gives nothing.
std::optional<SubscriptionRecord> LocalStoreService::Subscription(const std::string& productId) const {
  RenewDue();
  const Transaction* last = nullptr;
  for (const Transaction& t : transactions_)
    if (t.productId == productId && t.kind == ProductKind::Subscription && t.state != "pending") last = &t;
  if (!last) return std::nullopt;
  return SubscriptionRecord{last->productId, last->id, last->purchaseUtcMicros, last->expiryUtcMicros, last->isFreeTrial};
}

// Delivers again what the account still owns, marked as restored, and calls done(true) after the
// last delivery. Consumables and expired subscriptions are left out by LastingTransaction, and
// unfinished transactions by the state check, since Initialize delivers those.
void LocalStoreService::RestoreTransactions(std::function<void(bool ok)> done) {
  Later(kAnswerDelaySeconds, [this, done = std::move(done)] {
    if (!listener_ || !ready_) {
      if (done) done(false);
      return;
    }
    std::vector<std::string> lasting;
    for (const ProductDefinition& d : products_)
      if (const Transaction* t = LastingTransaction(d.id); t && t->state == "finished") lasting.push_back(t->id);
    for (const std::string& id : lasting) Deliver(id, true);
    if (done) done(true);
  });
}

void LocalStoreService::ScriptNext(ScriptedAnswer answer) {
  script_.push_back(answer);
  SaveFile();
}

// Turns all pending purchases into unfinished ones and returns how many there were. With no ready
// listener they are still saved as unfinished, and the next Initialize delivers them.
int LocalStoreService::ApprovePending() {
  std::vector<std::string> approved;
  for (Transaction& t : transactions_)
    if (t.state == "pending") {
      t.state = "unfinished";
      approved.push_back(t.id);
    }
  if (approved.empty()) return 0;
  SaveFile();
  if (listener_ && ready_)
    Later(0, [this, approved] {
      for (const std::string& id : approved) Deliver(id, false);
    });
  return static_cast<int>(approved.size());
}

// Not a pure read: FindProduct and Subscription go through RenewDue, so printing may extend a
// subscription and write the file.
std::string LocalStoreService::Describe() const {
  std::ostringstream out;
  const std::int64_t now = Now();
  out << "store: " << (ready_ ? "ready" : "not started") << "\n";
  out << "products:\n";
  for (const ProductDefinition& d : products_) {
    const auto p = FindProduct(d.id);
    out << "  " << d.id << " " << PriceText(d.consolePrice)
        << (d.kind == ProductKind::Consumable ? " consumable" : d.kind == ProductKind::NonConsumable ? " lasting" : " subscription")
        << (p && p->hasReceipt ? " owned" : "") << "\n";
  }
  out << "receipts:\n";
  for (const Transaction& t : transactions_) {
    out << "  " << t.id << " " << t.productId << " " << t.state << " bought " << DateText(t.purchaseUtcMicros);
    if (t.kind == ProductKind::Subscription)
      out << " expires " << DateText(t.expiryUtcMicros) << (t.isFreeTrial ? " trial" : "");
    out << "\n";
  }
  out << "subscriptions:\n";
  std::vector<std::string> seen;
  for (const Transaction& t : transactions_) {
    // Prints one line for each product however many times it was bought, since Subscription
    // already picks the last record.
    if (t.kind != ProductKind::Subscription || std::find(seen.begin(), seen.end(), t.productId) != seen.end()) continue;
    seen.push_back(t.productId);
    const auto s = Subscription(t.productId);
    // A product whose only purchases are pending has no record yet and gets no line.
    if (!s) continue;
    out << "  " << s->productId << " " << (s->IsActive(now) ? "active" : "expired") << " until "
        << DateText(s->expiryUtcMicros) << (s->isFreeTrial ? " (free trial)" : "") << "\n";
  }
  out << "renewals: " << (renewals_ ? "on (subscriptions renew at the end of each period)" : "off") << "\n";
  out << "next answers:";
  if (script_.empty()) out << " approve (default)";
  for (const ScriptedAnswer& s : script_)
    out << " " << AnswerName(s.answer) << (s.answer == Answer::Fail ? std::string(" ") + ToString(s.reason) : "");
  out << "\n";
  return out.str();
}

}  // namespace sdk
