// The store layer's ids, prices and answers, and the shop catalogue, against the local store.
#include "shop/iap_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/launch_options.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/game_object.h"
#include "shop/game_iap_manager.h"
#include "support/error_line_guard.h"

namespace {

using engine::GameObject;

// Each test starts from default launch options with its own in-memory store, put there before the
// IAPManager component is added. The fixture keeps a shared pointer to that store, so a test can
// script its answers and read its transactions.
struct IAPManagerTest : ::testing::Test {
  void SetUp() override {
    LaunchOptions::Current() = LaunchOptions{};
    store = std::make_shared<sdk::LocalStoreService>("");  // in memory
    LaunchOptions::Current().storeService = store;
    iap = GameObject::Create("IAPManager")->AddComponent<IAPManager>();
  }
  // The options object outlives a single test, so without this reset it would go on holding this
  // test's store.
  void TearDown() override { LaunchOptions::Current() = LaunchOptions{}; }
  // The frames give the store's start a chance to finish before the check. A failed ASSERT leaves
  // only this helper, not the test that called it, so the calling test would still run its
  // remaining lines.
  void StartStore() {
    iap->InitIAPStore();
    engine_.RunFrames(2);
    ASSERT_TRUE(iap->IsInitialized());
  }

  engine::Engine engine_;
  std::shared_ptr<sdk::LocalStoreService> store;
  // A plain pointer to a component on a game object; SetUp sets it afresh because gtest builds a
  // new fixture for each test.
  IAPManager* iap = nullptr;
};

TEST_F(IAPManagerTest, IdsNamesAndPricesBeforeAndAfterTheStoreStarts) {
  EXPECT_EQ(iap->GetProductId(IAPItem::IAP_COIN_PACK_1), "com.harbisk.cavolta.coinpack1");
  // A number with no product id behind it gives an empty string, not an error.
  EXPECT_EQ(iap->GetProductId(static_cast<IAPItem>(21)), "");
  // The parser takes an item's exact name or its number written as text, so "14" and
  // "IAP_REMOVE_ADS" give the same item. Case matters, and a catalogue pack that is not a store
  // item, such as FREE_COIN_PACK, gives NA.
  EXPECT_EQ(IAPManager::GetIapType("IAP_REMOVE_ADS"), IAPItem::IAP_REMOVE_ADS);
  EXPECT_EQ(IAPManager::GetIapType("14"), IAPItem::IAP_REMOVE_ADS);
  EXPECT_EQ(IAPManager::GetIapType("iap_remove_ads"), IAPItem::NA);
  EXPECT_EQ(IAPManager::GetIapType("FREE_COIN_PACK"), IAPItem::NA);
  // The reverse lookup reports an unknown id with the text "NA", where GetProductId uses an empty
  // string.
  EXPECT_EQ(iap->GetPackIdWithProductId("nothing"), "NA");
  // Not started: the item's own default price, never the same 1.99 for all.
  EXPECT_EQ(iap->GetLocalizedPriceString(IAPItem::IAP_REMOVE_ADS), "$9.99");
  EXPECT_FLOAT_EQ(iap->GetLocalizedPrice(IAPItem::IAP_COIN_PACK_5), 99.99f);
  // 1.99 is the answer for NA, which has no default price of its own.
  EXPECT_FLOAT_EQ(iap->GetLocalizedPrice(IAPItem::NA), 1.99f);
  StartStore();
  EXPECT_EQ(iap->GetLocalizedPriceString(IAPItem::IAP_GOLD_MEMBERSHIP), "$19.99");
  EXPECT_TRUE(iap->IsSubscription("com.harbisk.cavolta.subsnoads30"));
  EXPECT_FALSE(iap->IsSubscription("com.harbisk.cavolta.catoffer"));
}

TEST_F(IAPManagerTest, ProductIdsFollowTheShopConfiguration) {
  iap->UpdateProductId("IAP_CAT_OFFER", "cat.new");
  // An empty id is accepted and replaces the built-in one; the purchase below depends on that.
  iap->UpdateProductId("IAP_COIN_PACK_2", "");
  iap->UpdateProductId("FREE_COIN_PACK", "ignored");
  iap->UpdateProductId("IAP_GOLD_MEMBERSHIP", "com.harbisk.cavolta.coinpack1");  // a duplicate id
  EXPECT_EQ(iap->GetProductId(IAPItem::IAP_CAT_OFFER), "cat.new");
  // Two items now share this id, so a lookup from id to item is ambiguous: coin pack 1 is found
  // before the gold membership.
  EXPECT_EQ(iap->GetIapTypeWithProductId("com.harbisk.cavolta.coinpack1"), IAPItem::IAP_COIN_PACK_1);  // first wins
  StartStore();
  // An emptied id fails at once, without asking the store.
  bool failed = false, succeeded = false;
  // No frame runs between this call and the checks, so the failure callback must be called inside
  // Purchase itself.
  iap->Purchase(IAPItem::IAP_COIN_PACK_2, [&](const std::string&) { succeeded = true; }, [&] { failed = true; });
  EXPECT_TRUE(failed);
  EXPECT_FALSE(succeeded);
  EXPECT_TRUE(store->transactions().empty());
}

TEST_F(IAPManagerTest, EveryFailureAnswersOnceAndARestoreAlwaysAnswers) {
  // The counters run on through the whole test and both calls share fails: 2 after the unstarted
  // purchase and restore, 3 after the cancelled purchase, and still 3 at the end.
  int fails = 0, restores = 0, nothing = 0;
  // Not started: the purchase and the restore fail at once.
  iap->Purchase(IAPItem::IAP_COIN_PACK_1, nullptr, [&] { ++fails; });
  // Restore takes three callbacks, for restored items, for failure and for nothing to restore; one
  // call must end in just one of them.
  iap->Restore([&](const std::vector<IAPItem>&) { ++restores; }, [&] { ++fails; }, [&] { ++nothing; });
  EXPECT_EQ(fails, 2);
  StartStore();
  using Answer = sdk::LocalStoreService::Answer;
  store->ScriptNext({Answer::Cancel});
  iap->Purchase(IAPItem::IAP_COIN_PACK_1, nullptr, [&] { ++fails; });
  // The scripted cancel arrives while the engine runs, not inside Purchase.
  engine_.RunFor(1);
  EXPECT_EQ(fails, 3);
  EXPECT_EQ(iap->lastPurchaseOutcome, "UserCancelled");
  // A later store failure does not reach the purchase that already answered.
  iap->OnPurchaseFailed("com.harbisk.cavolta.coinpack1", sdk::PurchaseFailureReason::Unknown);
  EXPECT_EQ(fails, 3);
  // Nothing owned: the restore answers "nothing", once.
  iap->Restore([&](const std::vector<IAPItem>&) { ++restores; }, [&] { ++fails; }, [&] { ++nothing; });
  // Runs a second past the restore's time limit, so a timeout that still fired after the answer
  // would show up as an extra count.
  engine_.RunFor(IAPManager::kRestoreTimeoutSeconds + 1);
  EXPECT_EQ(nothing, 1);
  EXPECT_EQ(restores, 0);
  EXPECT_EQ(fails, 3);
}

// The store stand-in's subscriptions run out at their expiry unless renewals are on; then each
// period's end moves the expiry on by a period, the trial ends, and the setting stays with the
// receipts.
TEST_F(IAPManagerTest, TheStandInRenewsTheSubscriptionEachPeriodOnlyWhileRenewalsAreOn) {
  // The process id keeps test processes running at the same time out of each other's folder, and
  // the removal clears receipts left by an earlier run that had the same id.
  const std::string dir = ::testing::TempDir() + "/store_renewals_" + std::to_string(getpid());
  std::filesystem::remove_all(dir);
  engine::files::EnsureDirectory(dir);
  store = std::make_shared<sdk::LocalStoreService>(dir);
  // This store must replace the one from SetUp before StartStore, or the purchase would go to the
  // in-memory store.
  LaunchOptions::Current().storeService = store;
  // A fixed time in microseconds, so the expiries do not depend on when the test runs. The LL
  // suffix keeps the product in 64 bits.
  engine_.clock().Freeze(1710072000LL * 1000000);
  StartStore();
  iap->Purchase(IAPItem::IAP_SUBSCRIPTION, nullptr, nullptr);
  engine_.RunFor(1);
  const std::string id = iap->GetProductId(IAPItem::IAP_SUBSCRIPTION);
  // Kept as the baseline: the later expiries and the transaction id are compared with this first
  // record.
  const auto bought = store->Subscription(id);
  ASSERT_TRUE(bought && bought->isFreeTrial);
  constexpr std::int64_t kDay = 86400LL * 1000000;
  const auto now = [this] { return engine_.clock().UtcNowMicros(); };

  // Advance takes seconds, while the expiries and kDay are in microseconds.
  engine_.clock().Advance(4 * 86400.0);
  EXPECT_FALSE(store->Subscription(id)->IsActive(now())) << "no renewals: the trial ran out";
  store->SetRenewals(true);
  auto renewed = store->Subscription(id);
  // Switching renewals on also catches up a period that has already ended. The new expiry counts
  // from the old expiry, not from now, and the transaction id stays, so a renewal extends the same
  // purchase.
  EXPECT_EQ(renewed->expiryUtcMicros, bought->expiryUtcMicros + 7 * kDay);
  EXPECT_FALSE(renewed->isFreeTrial);
  EXPECT_EQ(renewed->transactionId, bought->transactionId);
  // Two weeks away: two renewals, the expiry ahead again.
  engine_.clock().Advance(14 * 86400.0);
  // With the trial ending T days after the purchase, T being at most 4, the clock now stands about
  // 18 days after it. The expiries at T+7 and T+14 have both passed, so the current one is T+21.
  EXPECT_EQ(store->Subscription(id)->expiryUtcMicros, bought->expiryUtcMicros + 21 * kDay);
  EXPECT_TRUE(store->Subscription(id)->IsActive(now()));

  // A second service opened on the same folder can know the setting only from what the first one
  // saved there.
  EXPECT_TRUE(sdk::LocalStoreService(dir).renewals());
  std::filesystem::remove_all(dir);
}

TEST(GameIAPManagerTest, TheCatalogueListsPricesAndRewards) {
  engine::Engine engine;
  GameIAPManager catalogue;
  // Seven entries go in. Three different packs have shopItemType 0 or a repeat of it, but
  // COIN_NO_IAP lacks isIAP and IAP_COIN_PACK_2 has productType 1, so the coin pack list below
  // holds one item. Its quantity is 500, not 1, because the first entry with a packID wins.
  catalogue.LoadShopRemoteConfig(R"({"products":[
    {"packID":"IAP_COIN_PACK_1","shopItemType":0,"isIAP":true,"productType":0,"coinsReward":500,"price":4.99},
    {"packID":"COIN_NO_IAP","shopItemType":0,"coinsReward":5},
    {"packID":"IAP_COIN_PACK_2","shopItemType":0,"isIAP":true,"productType":1,"coinsReward":9},
    {"packID":"TIME_RUSH_1_HOUR","shopItemType":1,"price":40,"priceString":"40","timeInSeconds":3600},
    {"packID":"IAP_AD_FREE_TICKET_PILE","shopItemType":4,"isIAP":true,"AdFreeTicketReward":10},
    {"packID":"IAP_REMOVE_ADS","shopItemType":3,"isIAP":true,"showDiscountPrice":true},
    {"packID":"IAP_COIN_PACK_1","shopItemType":0,"isIAP":true,"coinsReward":1}]})");
  EXPECT_EQ(catalogue.Items().size(), 6u);  // the second IAP_COIN_PACK_1 is left out
  ASSERT_EQ(catalogue.GetIAPAdCoinPacksItems().size(), 1u);
  EXPECT_EQ(catalogue.GetIAPAdCoinPacksItems()[0].RewardQuantity, 500);
  EXPECT_EQ(catalogue.GetIAPAdFreeTicketItems()[0].RewardType, RewardType::AD_FREE_TICKET);
  EXPECT_EQ(catalogue.GetTimeRushItems()[0].LocalizedPrice, 40);  // diamonds, not a store price
  EXPECT_TRUE(catalogue.IsItemDiscounting("IAP_REMOVE_ADS"));
  EXPECT_FALSE(catalogue.IsItemDiscounting("nothing"));
  // Without a store layer the document's prices, else the defaults.
  EXPECT_EQ(catalogue.GetLocalizedPriceString("nothing"), "$0f");
  // From here the catalogue asks the manager, though its store is never started: an unknown id
  // changes from "$0f" to the manager's fallback, and the cat offer gets its own default price.
  GameObject::Create("IAPManager")->AddComponent<IAPManager>();
  EXPECT_EQ(catalogue.GetLocalizedPriceString("nothing"), "$1.99");
  EXPECT_EQ(catalogue.GetLocalizedPriceString(IAPItem::IAP_CAT_OFFER), "$8.99");
  bool failed = false;
  // The pack is no store item, so the purchase fails within the call.
  catalogue.HandlePurchaseIAPItem("FREE_COIN_PACK", nullptr, [&] { failed = true; });
  EXPECT_TRUE(failed);
  // A broken document leaves the catalogue empty.
  ExpectErrorLines expected{"config_shop_product is not a JSON object"};
  GameIAPManager broken;
  broken.LoadShopRemoteConfig("{not json");
  EXPECT_TRUE(broken.Items().empty());
}

TEST(GameIAPManagerTest, TheShippedCatalogueHasEveryProductItNames) {
  engine::Engine engine;
  GameIAPManager catalogue;
  catalogue.RemoteConfigUpdate();
  // Walks the enum by number, so an item numbered above IAP_GOLD_MEMBERSHIP would not be checked
  // until this bound is moved.
  for (int i = 1; i <= static_cast<int>(IAPItem::IAP_GOLD_MEMBERSHIP); ++i) {
    const auto item = static_cast<IAPItem>(i);
    if (item == IAPItem::IAP_AUTO_TAP) continue;  // nothing sells it
    EXPECT_NE(catalogue.GetIAPItemSet(std::string(ToString(item))), nullptr) << ToString(item);
  }
  // The loop goes through IAPItem values only, so a pack outside that enum has to be looked up by
  // its name.
  EXPECT_NE(catalogue.GetIAPItemSet("FREE_COIN_PACK"), nullptr);
  EXPECT_NE(catalogue.GetIAPItemSet("TIME_RUSH_4_HOUR"), nullptr);
}

}  // namespace
