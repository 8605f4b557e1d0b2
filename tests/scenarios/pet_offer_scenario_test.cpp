// The pet offer through the driver: the pet button offers the purchase, then for a while a trial
// for an ad, and back; a watched trial starts the pet for its time with a countdown, ends by
// putting it to sleep and offering the purchase, and only two trials are given a day; buying the
// pet ends a running trial and the button for good.
#include <gtest/gtest.h>

#include <sstream>

#include "ads/game_ads_manager.h"
#include "core/game_state.h"
#include "core/new_tutorial_system_database.h"
#include "engine/files.h"
#include "engine/ui/button.h"
#include "room/game_room_manager.h"
#include "room/pet_patrol_handler.h"
#include "support/scenario_test.h"
#include "ui/main_menu.h"

namespace {

struct PetOfferScenario : ScenarioTest {
  std::unique_ptr<cavolta::Driver> driver;
  void Boot() {
    // An online configuration, so that the store starts.
    cavolta::DriverOptions options = Options();
    options.remoteConfigFile = dir + "-remote.json";
    engine::files::WriteFileAtomic(options.remoteConfigFile, "{}");
    driver = std::make_unique<cavolta::Driver>(options, out, err);
    Start(*driver);
    Run(*driver, {"wait 8"});
    // At level 2 past the opening tutorials (minutes of play): the pet joins the room there.
    State().SaveTutorialProgress(NewTutorialName::ManualSpeedUpTutorial);
    State().SaveTutorialProgress(NewTutorialName::AutoSpeedUpTutorial);
    State().SaveTutorialProgress(NewTutorialName::LevelUpTutorial);
    State().Progress = 2;
    Run(*driver, {"quit", "start", "wait 8"});
  }
  void TearDown() override {
    if (driver) driver->Quit();
    driver.reset();
    ScenarioTest::TearDown();
  }
  static MainMenu& Screen() { return *MainMenu::Instance(); }
  void Wait(double seconds) { Run(*driver, {"wait " + std::to_string(seconds)}); }
  // Waits up to `seconds` for the pet button to offer `status`.
  bool WaitFor(CatIconStatus status, double seconds) {
    for (double t = 0; t < seconds && Screen().catIconStatus != status; t += 0.5) Wait(0.5);
    return Screen().catIconStatus == status;
  }
  std::string TrialText() { return Screen().offerEffectedTimeTxt->text; }
  // How many events of that name mention `text`.
  int Events(const std::string& name, const std::string& text) {
    out.str("");
    Run(*driver, {"events 1000 " + name});
    int n = 0;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) n += line.find(text) != std::string::npos;
    return n;
  }
};

TEST_F(PetOfferScenario, TheButtonCyclesBetweenThePurchaseAndTheTrialForAnAd) {
  Boot();
  ASSERT_TRUE(Screen().catOfferRWContainer->activeInHierarchy());
  EXPECT_EQ(Screen().catIconStatus, CatIconStatus::OfferIAP);
  EXPECT_FALSE(Screen().catOfferRWIcon->activeInHierarchy());
  EXPECT_EQ(Events("icon_show", "cat_buff"), 1);
  EXPECT_EQ(Events("videoads_offer", "\"cat\""), 0);
  Wait(25);
  EXPECT_EQ(Screen().catIconStatus, CatIconStatus::OfferIAP);
  ASSERT_TRUE(WaitFor(CatIconStatus::OfferAds, 8));
  EXPECT_TRUE(Screen().catOfferRWIcon->activeInHierarchy());
  EXPECT_EQ(Events("videoads_offer", "\"cat\""), 1);
  EXPECT_TRUE(Screen().catOfferRWCountdownSlider->gameObject().activeInHierarchy());
  Wait(5);
  // The slider drains over the ad phase.
  EXPECT_NEAR(Screen().catOfferRWCountdownSlider->value(), 0.5, 0.1);
  ASSERT_TRUE(WaitFor(CatIconStatus::OfferIAP, 6));
  EXPECT_FALSE(Screen().catOfferRWIcon->activeInHierarchy());
  Wait(1);
  EXPECT_EQ(Events("icon_show", "cat_buff"), 2) << "shown again with the purchase";
  EXPECT_TRUE(WaitFor(CatIconStatus::OfferAds, 31));
}

TEST_F(PetOfferScenario, AWatchedTrialStartsThePetForItsTimeAndTwoADayAreGiven) {
  Boot();
  const int trial = GameAdsManager::Instance()->catRWAdsTrialCatOfferSecond;
  ASSERT_EQ(trial, 300);
  for (int day = 1; day <= 2; ++day) {
    ASSERT_TRUE(WaitFor(CatIconStatus::OfferAds, 45)) << "trial " << day;
    Run(*driver, {"ads next complete", "click CatOfferButton", "wait 5.5"});
    ASSERT_TRUE(Screen().IsUsingCatOfferTrial());
    EXPECT_EQ(State().CatOfferTrialCountPerDay, day);
    EXPECT_EQ(Screen().catIconStatus, CatIconStatus::TrialOfferAds);
    EXPECT_TRUE(PetPatrolHandler::IsPetPurchasedOrTrial());
    EXPECT_FALSE(Screen().catOfferRWBtn->interactable());
    EXPECT_EQ(TrialText(), "00:05:00");
    Wait(60);
    EXPECT_EQ(TrialText(), "00:04:00");
    Wait(trial - 60 - 0.5);
    EXPECT_TRUE(Screen().IsUsingCatOfferTrial());
    Wait(1);
    EXPECT_FALSE(Screen().IsUsingCatOfferTrial());
    EXPECT_FALSE(PetPatrolHandler::IsPetPurchasedOrTrial());
    EXPECT_TRUE(Screen().catOfferRWBtn->interactable());
  }
  // The day's trials are used up: the button stays on the purchase.
  Wait(45);
  EXPECT_EQ(Screen().catIconStatus, CatIconStatus::OfferIAP);
  // The next day brings them back.
  Run(*driver, {"quit", "clock +86400", "start", "wait 8"});
  EXPECT_EQ(State().CatOfferTrialCountPerDay, 0);
  EXPECT_TRUE(WaitFor(CatIconStatus::OfferAds, 45));
}

TEST_F(PetOfferScenario, BuyingThePetDuringATrialEndsTheTrialAndTheButtonForGood) {
  Boot();
  ASSERT_TRUE(WaitFor(CatIconStatus::OfferAds, 45));
  Run(*driver, {"ads next complete", "click CatOfferButton", "wait 5.5"});
  ASSERT_TRUE(Screen().IsUsingCatOfferTrial());
  Run(*driver, {"store next approve", "store buy IAP_CAT_OFFER", "wait 3"});
  ASSERT_TRUE(State().CatOfferPurchased());
  EXPECT_FALSE(Screen().IsUsingCatOfferTrial());
  EXPECT_FALSE(Screen().catOfferRWContainer->activeInHierarchy());
  EXPECT_TRUE(PetPatrolHandler::IsPetPurchasedOrTrial());
  const std::string shown = TrialText();
  Run(*driver, {"wait 10"});
  EXPECT_EQ(TrialText(), shown) << "the countdown stopped";
  Run(*driver, {"quit", "start", "wait 8"});
  EXPECT_FALSE(Screen().catOfferRWContainer->activeInHierarchy());
  EXPECT_TRUE(PetPatrolHandler::IsPetPurchasedOrTrial());
}

}  // namespace
