// The store stand-in's receipts file read as a damaged disk or an edit leaves it: a broken entry is
// skipped with a log line and the rest kept, numbers are held to their range, transaction ids
// never repeat (not even after the file is lost), and an answer never given frees what it holds.
#include "sdk/store_service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"

namespace {

namespace fs = std::filesystem;
using Store = sdk::LocalStoreService;

struct Listener : sdk::StoreListener {
  std::vector<sdk::Delivery> deliveries;
  void OnInitialized() override {}
  void OnInitializeFailed(sdk::InitFailureReason, const std::string&) override {}
  sdk::ProcessingResult ProcessPurchase(const sdk::Delivery& d) override {
    deliveries.push_back(d);
    return sdk::ProcessingResult::Complete;
  }
  void OnPurchaseFailed(const std::string&, sdk::PurchaseFailureReason) override {}
  void OnPurchaseDeferred(const std::string&) override {}
};

const std::vector<sdk::ProductDefinition> kProducts{{"gem", sdk::ProductKind::Consumable, 4.99},
                                                    {"noads", sdk::ProductKind::NonConsumable, 9.99}};

struct LocalStoreTest : ::testing::Test {
  void SetUp() override {
    dir = ::testing::TempDir() + "/local_store_" + std::to_string(::getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string File() const { return dir + "/" + Store::kFileName; }
  void Write(const std::string& text) const { ASSERT_TRUE(engine::files::WriteFileAtomic(File(), text)); }
  int KeptAside() const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().starts_with("store-receipts.json.bad-");
    return n;
  }
  // Buys one of `product` on a store over the folder and returns its transaction id.
  std::string Buy(Store& store, const std::string& product = "gem") {
    store.Initialize(kProducts, &listener);
    engine_.RunFrames(2);
    store.Purchase(product);
    engine_.RunFor(1);
    store.Detach(&listener);
    return listener.deliveries.empty() ? std::string() : listener.deliveries.back().transactionId;
  }

  engine::Engine engine_;
  Listener listener;
  std::string dir;
};

const char* kGood = R"({"id": "T1", "productId": "noads", "kind": 1, "state": "finished",
                        "purchaseUtcMicros": 1000, "expiryUtcMicros": 0, "isFreeTrial": false})";

// One mistyped member of an entry skips that entry, with a log line; the entries beside it stay,
// the damaged file is kept aside and the rest written back.
TEST_F(LocalStoreTest, AMistypedTransactionIsSkippedAndTheOthersKept) {
  for (const char* bad : {R"({"id": 5, "productId": "gem"})", R"({"id": "T2", "productId": "gem", "kind": "consumable"})",
                          R"({"id": "T2", "productId": "gem", "purchaseUtcMicros": null})",
                          R"({"id": "T2", "productId": "gem", "state": 3})", R"({"id": "T2", "productId": "gem", "isFreeTrial": 1})",
                          R"("T2")", R"({"id": "T2", "productId": ["gem"]})"}) {
    SCOPED_TRACE(bad);
    fs::remove_all(dir);
    fs::create_directories(dir);
    Write(std::string(R"({"nextSerial": 3, "transactions": [)") + kGood + ", " + bad +
          R"(], "next": [{"answer": 7}, {"answer": "decline", "reason": "Unknown"}]})");
    engine::LogCapture log;
    Store store(dir);
    ASSERT_EQ(store.transactions().size(), 1u);
    EXPECT_EQ(store.transactions()[0].id, "T1");
    EXPECT_TRUE(log.Contains("transaction 1 skipped"));
    EXPECT_TRUE(log.Contains("scripted answer 0 skipped"));
    EXPECT_EQ(KeptAside(), 1);
    // What is on disk now reads whole, with the lasting purchase and the good scripted answer.
    engine::LogCapture again;
    Store reread(dir);
    EXPECT_EQ(reread.transactions().size(), 1u);
    EXPECT_NE(reread.Describe().find("next answers: decline"), std::string::npos) << reread.Describe();
    EXPECT_FALSE(again.Contains("skipped"));
  }
}

// Dates and serials beyond what a store can hold are held to their range: nothing overflows when
// they are shown, compared or counted on, and the next id still comes above the ones kept.
TEST_F(LocalStoreTest, NumbersOutOfRangeAreHeldToTheirRange) {
  struct Case {
    const char* dates;
    const char* serial;
  };
  for (const Case& c : {Case{"1e300", "1e300"}, Case{"9223372036854775807", "9223372036854775807"},
                        Case{"-1e300", "-5"}, Case{"18446744073709551615", "0.5"}}) {
    SCOPED_TRACE(c.dates);
    fs::remove_all(dir);
    fs::create_directories(dir);
    Write(std::string(R"({"nextSerial": )") + c.serial + R"(, "transactions": [{"id": "T41", "productId": "noads",
          "kind": 2, "purchaseUtcMicros": )" + c.dates + R"(, "expiryUtcMicros": )" + c.dates + "}]}");
    engine::LogCapture log;
    Store store(dir);
    ASSERT_EQ(store.transactions().size(), 1u);
    const auto& t = store.transactions()[0];
    EXPECT_GE(t.purchaseUtcMicros, 0);
    EXPECT_LE(t.expiryUtcMicros, engine::kMaxUtcMicros);
    EXPECT_TRUE(log.Contains("held out of range"));
    EXPECT_FALSE(store.Describe().empty());
    const std::string id = Buy(store);
    EXPECT_TRUE(id.starts_with("T42-")) << id;
  }
}

// A receipts file lost (or kept aside as damaged) starts its serials again; the ids it gives are
// still new, so the game never takes a new charge for one it granted already.
TEST_F(LocalStoreTest, TransactionIdsNeverRepeatEvenAfterTheFileIsLost) {
  engine::LogCapture log;  // the damaged file is reported
  std::set<std::string> ids;
  for (int history = 0; history < 3; ++history) {
    Store store(dir);
    ids.insert(Buy(store));
    ids.insert(Buy(store));
    if (history == 0) fs::remove(File());
    if (history == 1) Write("{\"transactions\": ");
  }
  EXPECT_EQ(ids.size(), 6u);
  EXPECT_EQ(ids.count(""), 0u);
}

// A purchase or a restore still waiting when the game goes away holds its answer until it is
// given; once the engine is gone the answer is freed with what it holds.
TEST(LocalStore, AnAnswerNeverGivenIsFreed) {
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  Listener listener;
  {
    engine::Engine engine;
    Store store("");
    store.Initialize(kProducts, &listener);
    engine.RunFrames(2);
    store.Purchase("gem");
    store.RestoreTransactions([held](bool) {});
    held.reset();
    engine.RunFrames(1);
    EXPECT_FALSE(watch.expired());
    store.Detach(&listener);
  }
  EXPECT_TRUE(watch.expired());
}

}  // namespace
