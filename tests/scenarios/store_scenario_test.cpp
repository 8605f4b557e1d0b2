// Purchases played through the driver's store: each answer of the store, a purchase approved
// after a restart, a reinstall with restore, a subscription running out, a progression reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/driver.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/new_tutorial_system_database.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/ui/screen_readout.h"
#include "shop/iap_manager.h"
#include "support/scenario_test.h"

namespace {

struct StoreScenario : ScenarioTest {
  void Boot(cavolta::Driver& driver) {
    Start(driver);
    Run(driver, {"wait 8"});
    ASSERT_TRUE(IAPManager::Instance() && IAPManager::Instance()->IsInitialized());
  }
  static int Gem() { return State().GetUserProperty()->Gem; }
  static int Records(IAPItem item) {
    const std::string name(ToString(item));
    return static_cast<int>(std::count_if(State().Purchasings.begin(), State().Purchasings.end(),
                                          [&](const Purchasing& p) { return p.PackID == name; }));
  }
  std::string StoreText(cavolta::Driver& driver) {
    out.str("");
    Run(driver, {"store"});
    return out.str();
  }
};

TEST_F(StoreScenario, AnApprovedDiamondPackPaysOnceAndRefusalsPayNothingAndSayWhy) {
  cavolta::Driver driver(OnlineOptions(), out, err);
  Boot(driver);
  const int before = Gem();
  Run(driver, {"store next approve", "store buy IAP_COIN_PACK_1", "wait 3"});
  EXPECT_EQ(Gem(), before + 1000);  // 500, doubled on the pack's first purchase
  EXPECT_EQ(Records(IAPItem::IAP_COIN_PACK_1), 1);

  struct Case {
    const char* answer;
    const char* reason;
  };
  for (const Case& c : {Case{"decline", "PaymentDeclined"}, Case{"cancel", "UserCancelled"},
                        Case{"fail PurchasingUnavailable", "PurchasingUnavailable"}}) {
    SCOPED_TRACE(c.answer);
    Run(driver, {std::string("store next ") + c.answer, "store buy IAP_COIN_PACK_1", "wait 3"});
    EXPECT_EQ(Gem(), before + 1000);
    EXPECT_EQ(Records(IAPItem::IAP_COIN_PACK_1), 1);
    EXPECT_NE(StoreText(driver).find(std::string("last purchase: ") + c.reason), std::string::npos) << out.str();
  }
  // A second purchase of the pack pays its plain amount, once.
  Run(driver, {"store buy IAP_COIN_PACK_1", "wait 3", "quit", "start", "wait 8"});
  EXPECT_EQ(Gem(), before + 1500);
  EXPECT_EQ(Records(IAPItem::IAP_COIN_PACK_1), 2);
  driver.Quit();
}

TEST_F(StoreScenario, APendingPurchaseApprovedAfterARestartIsGrantedOnce) {
  cavolta::Driver driver(OnlineOptions(), out, err);
  Boot(driver);
  const int before = Gem();
  Run(driver, {"store next pending", "store buy IAP_COIN_PACK_2", "wait 3"});
  EXPECT_EQ(Gem(), before);
  EXPECT_NE(StoreText(driver).find("pending"), std::string::npos);
  Run(driver, {"quit", "start", "wait 8", "store approve-pending", "wait 2"});
  EXPECT_EQ(Gem(), before + 2400);
  Run(driver, {"quit", "start", "wait 8"});
  EXPECT_EQ(Gem(), before + 2400);
  EXPECT_EQ(Records(IAPItem::IAP_COIN_PACK_2), 1);
  EXPECT_NE(StoreText(driver).find("coinpack2 finished"), std::string::npos) << out.str();
  driver.Quit();
}

// The store's answers are scripted between runs too, as the README says: the next start's store
// answers the way scripted after the quit, and approves what waited meanwhile.
TEST_F(StoreScenario, AnswersScriptedBetweenRunsHoldAtTheNextStart) {
  cavolta::Driver driver(OnlineOptions(), out, err);
  Boot(driver);
  const int before = Gem();
  Run(driver, {"store next pending", "store buy IAP_COIN_PACK_2", "wait 3", "quit"});
  Run(driver, {"store next decline", "store approve-pending", "store"});
  EXPECT_NE(out.str().find("next answers: decline"), std::string::npos) << out.str();
  Run(driver, {"start", "wait 8"});
  EXPECT_EQ(Gem(), before + 2400);  // the approved pack, at the start
  Run(driver, {"store buy IAP_COIN_PACK_1", "wait 3"});
  EXPECT_EQ(Gem(), before + 2400);
  EXPECT_NE(StoreText(driver).find("last purchase: PaymentDeclined"), std::string::npos) << out.str();
  driver.Quit();
}

// The receipts file lost (or damaged and kept aside) while the save stays: the store's history
// starts again, yet the next purchase carries a transaction the save has never granted, so the
// charge is granted.
TEST_F(StoreScenario, AfterTheReceiptsAreLostTheNextPurchaseIsStillGranted) {
  cavolta::Driver driver(OnlineOptions(), out, err);
  Boot(driver);
  const int before = Gem();
  Run(driver, {"store buy IAP_COIN_PACK_1", "wait 3"});
  ASSERT_EQ(Gem(), before + 1000);
  Run(driver, {"quit"});
  std::filesystem::remove(dir + "/store-receipts.json");
  Start(driver);
  Run(driver, {"wait 8", "store buy IAP_COIN_PACK_1", "wait 3"});
  EXPECT_EQ(Gem(), before + 1500);
  EXPECT_EQ(Records(IAPItem::IAP_COIN_PACK_1), 2);
  Run(driver, {"quit"});
  ASSERT_TRUE(engine::files::WriteFileAtomic(dir + "/store-receipts.json", "{\"transactions\": ["));
  engine::LogCapture log;
  Start(driver);
  Run(driver, {"wait 8", "store buy IAP_COIN_PACK_1", "wait 3"});
  EXPECT_EQ(Gem(), before + 2000);
  EXPECT_EQ(Records(IAPItem::IAP_COIN_PACK_1), 3);
  EXPECT_TRUE(log.Contains("store-receipts.json is not readable"));
  driver.Quit();
}

TEST_F(StoreScenario, AReinstallRestoresLastingPurchasesAndTheSubscriptionButNoConsumable) {
  cavolta::Driver driver(OnlineOptions(), out, err);
  Boot(driver);
  Run(driver, {"store buy IAP_REMOVE_ADS", "wait 4", "store buy IAP_COIN_PACK_3", "wait 4", "store buy IAP_SUBSCRIPTION",
               "wait 4", "quit"});
  // The save goes, the store's receipts stay: a reinstall.
  for (const char* file : {"game-save.json", "game-save.json.bak"}) std::filesystem::remove(dir + "/" + file);
  Start(driver);
  Run(driver, {"wait 8"});
  EXPECT_FALSE(State().NoAdsPurchased());
  Run(driver, {"store restore", "wait 4"});
  EXPECT_TRUE(State().NoAdsPurchased());
  EXPECT_TRUE(State().IsNoAdsSubscriptionPurchased);
  EXPECT_EQ(Records(IAPItem::IAP_COIN_PACK_3), 0);
  // Only the subscription's first reward counted again; the diamond pack does not come back.
  EXPECT_EQ(Gem(), 500);
  Run(driver, {"store restore", "wait 4"});
  EXPECT_EQ(Gem(), 500);
  EXPECT_EQ(Records(IAPItem::IAP_REMOVE_ADS), 1);
  EXPECT_EQ(State().NumberOfSubscriptionPurchased, 1);
  driver.Quit();
}

TEST_F(StoreScenario, ASubscriptionEndsOnItsExpiryAndRenewingBringsItBack) {
  cavolta::Driver driver(OnlineOptions(), out, err);
  Boot(driver);
  Run(driver, {"store buy IAP_SUBSCRIPTION", "wait 4"});
  ASSERT_TRUE(State().IsNoAdsSubscriptionPurchased);
  EXPECT_FALSE(State().NoAnyRemoveAdsPurchased());
  Run(driver, {"clock +4d", "wait 2"});  // past the three-day trial
  EXPECT_FALSE(State().IsNoAdsSubscriptionPurchased);
  EXPECT_TRUE(State().NoAnyRemoveAdsPurchased());
  Run(driver, {"quit", "start", "wait 8"});
  EXPECT_FALSE(State().IsNoAdsSubscriptionPurchased);
  Run(driver, {"store buy IAP_SUBSCRIPTION", "wait 4"});
  EXPECT_TRUE(State().IsNoAdsSubscriptionPurchased);
  EXPECT_NE(StoreText(driver).find("subsnoads active"), std::string::npos) << out.str();
  EXPECT_EQ(State().NumberOfSubscriptionPurchased, 2);
  driver.Quit();
}

TEST_F(StoreScenario, ASubscriptionThatRenewsGoesOnPastItsPeriodsEndDuringPlay) {
  cavolta::Driver driver(OnlineOptions(), out, err);
  Boot(driver);
  Run(driver, {"store renewals on", "store buy IAP_SUBSCRIPTION", "wait 4"});
  ASSERT_TRUE(State().IsNoAdsSubscriptionPurchased);
  Run(driver, {"clock +4d", "wait 2"});  // past the three-day trial, renewed for a week
  EXPECT_TRUE(State().IsNoAdsSubscriptionPurchased);
  EXPECT_TRUE(State().IsCanReceiveSubscriptionRenewalsReward);
  // Cancelled: it runs out at the end of the week it was renewed for.
  Run(driver, {"store renewals off", "clock +8d", "wait 2"});
  EXPECT_FALSE(State().IsNoAdsSubscriptionPurchased);
  driver.Quit();
}

TEST_F(StoreScenario, TheGoldMembershipGivesItsGiftsOnceAcrossRestoresAndAnUpgrade) {
  cavolta::Driver driver(OnlineOptions(), out, err);
  Boot(driver);
  Run(driver, {"store buy IAP_SUBSCRIPTION", "wait 4"});
  const int afterSubscription = Gem();
  // From the no-ads subscription to the membership: a tier change, not a second subscription.
  Run(driver, {"store buy IAP_GOLD_MEMBERSHIP", "wait 4"});
  EXPECT_TRUE(State().IsGoldMembershipSubscriptionPurchased);
  EXPECT_FALSE(State().IsNoAdsSubscriptionPurchased);
  EXPECT_EQ(Gem(), afterSubscription + 1000);  // nothing owned before: the cat and double income come as gifts
  EXPECT_TRUE(State().CatOfferPurchased());
  EXPECT_TRUE(State().DoubleIncomePurchased());
  EXPECT_EQ(State().CurrentBodyAvatarType, BodyAvatarType::MIDAS);
  const auto outfits = State().OutfitItems.size();
  Run(driver, {"store restore", "wait 4", "store restore", "wait 4"});
  EXPECT_EQ(State().NumberOfGoldMembershipPurchased, 1);
  EXPECT_EQ(State().OutfitItems.size(), outfits);
  EXPECT_EQ(Records(IAPItem::IAP_CAT_OFFER), 1);
  EXPECT_EQ(Gem(), afterSubscription + 1000);
  driver.Quit();
}

TEST_F(StoreScenario, AProgressionResetKeepsEveryPurchase) {
  cavolta::Driver driver(OnlineOptions(), out, err);
  Boot(driver);
  Run(driver, {"store buy IAP_REMOVE_ADS", "wait 4", "store buy IAP_COIN_PACK_1", "wait 4"});
  const int gem = Gem();
  GameManager::Instance()->GameReset();
  Run(driver, {"quit", "start", "wait 8"});
  EXPECT_TRUE(State().NoAdsPurchased());
  EXPECT_EQ(Records(IAPItem::IAP_COIN_PACK_1), 1);
  EXPECT_EQ(Gem(), gem);
  driver.Quit();
}

// A subscriber whose weekly no-ads subscription renews: every renewal brings the renewal popup's
// tickets once, found where the player collects what the time away earned (the cat's icon).
TEST_F(StoreScenario, ARenewingSubscriberGetsTheTicketsOfEachRenewalOnce) {
  cavolta::Driver driver(OnlineOptions(), out, err);
  Boot(driver);
  // At the cat's level, past the opening tutorials (minutes of play away).
  for (NewTutorialName t : {NewTutorialName::ManualSpeedUpTutorial, NewTutorialName::AutoSpeedUpTutorial,
                            NewTutorialName::LevelUpTutorial})
    State().SaveTutorialProgress(t);
  State().Progress = 2;
  Run(driver, {"quit", "start", "wait 8", "store renewals on", "store buy IAP_SUBSCRIPTION", "wait 4"});
  ASSERT_TRUE(State().IsNoAdsSubscriptionPurchased);
  // Comes back after `away`, collects from the cat's icon and answers what follows, until the
  // renewal popup shows (true) or nothing more does.
  const auto comeBackAndCollect = [&](const char* away) {
    Run(driver, {"quit", std::string("clock ") + away, "start", "wait 8"});
    if (!engine::ScreenReadout::FindButton("OfflineEarningIcon")) return false;
    Run(driver, {"click OfflineEarningIcon", "wait 1"});
    for (int i = 0; i < 30; ++i) {
      if (engine::ScreenReadout::FindButton("ClaimRenewalReward")) return true;
      bool answered = false;
      for (const char* button : {"OfflineEarningPopup(Clone)/Claim", "DailyRewardPopup(Clone)/Close", "Close"})
        if (!answered && engine::ScreenReadout::FindButton(button)) answered = Try(driver, std::string("click ") + button);
      Run(driver, {"wait 1"});
    }
    return engine::ScreenReadout::FindButton("ClaimRenewalReward") != nullptr;
  };
  // Past the three-day trial the store renews it for a week.
  ASSERT_TRUE(comeBackAndCollect("+4d")) << Screen(driver);
  EXPECT_TRUE(State().IsNoAdsSubscriptionPurchased);
  const int tickets = State().GetAdFreeTicket();
  Run(driver, {"click ClaimRenewalReward", "wait 2"});
  EXPECT_EQ(State().GetAdFreeTicket(), tickets + 20);
  // Once: the same renewal brings nothing more.
  EXPECT_FALSE(comeBackAndCollect("+1h")) << Screen(driver);
  // A week on, the second renewal: its tickets too.
  ASSERT_TRUE(comeBackAndCollect("+7d")) << Screen(driver);
  Run(driver, {"click ClaimRenewalReward", "wait 2"});
  EXPECT_EQ(State().GetAdFreeTicket(), tickets + 40);
  driver.Quit();
}

}  // namespace
