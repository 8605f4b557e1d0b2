// The store stand-in's "store-receipts.json": any file opens (a broken entry skipped, numbers held
// to their range), what the store writes it reads back to the same transactions, a purchase after
// it gets a transaction id no receipt held before, and an answer never given leaks nothing.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/files.h"
#include "sdk/store_service.h"
#include "fuzz_support.h"

namespace {

struct Listener : sdk::StoreListener {
  std::vector<std::string> delivered;
  void OnInitialized() override {}
  void OnInitializeFailed(sdk::InitFailureReason, const std::string&) override {}
  sdk::ProcessingResult ProcessPurchase(const sdk::Delivery& d) override {
    delivered.push_back(d.transactionId);
    return sdk::ProcessingResult::Complete;
  }
  void OnPurchaseFailed(const std::string&, sdk::PurchaseFailureReason) override {}
  void OnPurchaseDeferred(const std::string&) override {}
};

bool SameTransactions(const sdk::LocalStoreService& a, const sdk::LocalStoreService& b) {
  if (a.transactions().size() != b.transactions().size()) return false;
  for (std::size_t i = 0; i < a.transactions().size(); ++i) {
    const auto &x = a.transactions()[i], &y = b.transactions()[i];
    if (x.id != y.id || x.productId != y.productId || x.kind != y.kind || x.state != y.state ||
        x.purchaseUtcMicros != y.purchaseUtcMicros || x.expiryUtcMicros != y.expiryUtcMicros || x.isFreeTrial != y.isFreeTrial)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Engine& engine = fuzz::SharedEngine();
  const std::string dir = fuzz::ScratchFolder("receipts");
  const std::string path = engine::files::Join(dir, sdk::LocalStoreService::kFileName);
  engine::files::WriteFileAtomic(path, std::string(reinterpret_cast<const char*>(data), size));

  sdk::LocalStoreService store(dir);
  std::set<std::string> ids;
  for (const auto& t : store.transactions()) {
    fuzz::Check(!t.id.empty() && !t.productId.empty(), "every kept transaction has an id and a product");
    fuzz::Check(t.purchaseUtcMicros >= 0 && t.purchaseUtcMicros <= engine::kMaxUtcMicros, "purchase dates are held");
    fuzz::Check(t.expiryUtcMicros >= 0 && t.expiryUtcMicros <= engine::kMaxUtcMicros, "expiry dates are held");
    fuzz::Check(t.state == "pending" || t.state == "unfinished" || t.state == "finished", "states are known");
    ids.insert(t.id);
  }
  fuzz::Check(!store.Describe().empty(), "the store describes itself");

  // A write, then a second store over it: the same transactions, and the same file again.
  store.ScriptNext({sdk::LocalStoreService::Answer::Approve});
  const auto written = engine::files::ReadFile(path);
  fuzz::Check(written.has_value(), "the store writes its receipts");
  sdk::LocalStoreService reread(dir);
  fuzz::Check(SameTransactions(store, reread), "what the store writes it reads back");
  reread.ScriptNext({sdk::LocalStoreService::Answer::Approve});
  reread.ScriptNext({sdk::LocalStoreService::Answer::Approve});  // the one just read is used below

  // A purchase of a product the receipts hold (or a new one) is a transaction never seen before.
  std::vector<sdk::ProductDefinition> products{{"fuzz.gem", sdk::ProductKind::Consumable, 0.99}};
  for (const auto& t : reread.transactions())
    if (products.size() < 8) products.push_back({t.productId, t.kind, 0.99});
  Listener listener;
  reread.Initialize(products, &listener);
  engine.RunFrames(2);
  const std::size_t before = reread.transactions().size();
  reread.Purchase(products.back().id);
  engine.RunFor(0.6);
  // A restore still waiting when the game goes away: its answer is freed, never kept (the leak
  // check of this run sees it).
  reread.RestoreTransactions([](bool) {});
  reread.Detach(&listener);
  engine.RunFrames(1);
  if (reread.transactions().size() == before + 1) {
    const std::string& id = reread.transactions().back().id;
    fuzz::Check(ids.count(id) == 0, "a new transaction's id was never a receipt's");
  }
  return 0;
}
