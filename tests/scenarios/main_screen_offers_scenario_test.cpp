// The main screen's rewarded offers through the driver: an auto-tap offer watched to its end
// taps by itself for the offered time and then stops; the x2 offer doubles income for its time;
// with no ad ready the offers show their no-ad marker and pay nothing.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/game_ads_manager.h"
#include "core/currency.h"
#include "core/game_state.h"
#include "core/time_utils.h"
#include "core/new_tutorial_system_database.h"
#include "engine/files.h"
#include "engine/ui/screen_readout.h"
#include "room/head_menu.h"
#include "support/scenario_test.h"
#include "ui/main_menu.h"

namespace {

struct OffersScenario : ScenarioTest {
  std::unique_ptr<cavolta::Driver> driver;
  void Boot(const std::string& remoteConfig = "") {
    cavolta::DriverOptions options = Options();
    if (!remoteConfig.empty()) {
      options.remoteConfigFile = dir + "-remote.json";
      engine::files::WriteFileAtomic(options.remoteConfigFile, remoteConfig);
    }
    driver = std::make_unique<cavolta::Driver>(options, out, err);
    Start(*driver);
    Run(*driver, {"wait 8"});
    // Past the tutorials that open the offers (a dozen level-ups of play).
    State().SaveTutorialProgress(NewTutorialName::ManualSpeedUpTutorial);
    State().SaveTutorialProgress(NewTutorialName::AutoSpeedUpTutorial);
    State().SaveTutorialProgress(NewTutorialName::LevelUpTutorial);
    State().SaveTutorialProgress(NewTutorialName::InstanceMoneyTutorial);
    // The x2 button joins the screen at its next start.
    Run(*driver, {"quit", "start", "wait 8"});
  }
  void TearDown() override {
    if (driver) driver->Quit();
    driver.reset();
    ScenarioTest::TearDown();
  }
  // Money earned over `seconds` of play without a tap.
  double Earned(double seconds) {
    const double before = State().GetMoney();
    Run(*driver, {"wait " + std::to_string(seconds)});
    return State().GetMoney() - before;
  }
  static MainMenu& Screen() { return *MainMenu::Instance(); }
  static GameAdsManager& Ads() { return *GameAdsManager::Instance(); }
};

TEST_F(OffersScenario, AWatchedAutoTapOfferTapsForItsTimeAndThenStops) {
  Boot();
  ASSERT_TRUE(Screen()._autoTapOfferContentV2->activeInHierarchy());
  const double idle = Earned(10);
  ASSERT_GT(idle, 0);
  Run(*driver, {"click AutoTapOffer", "wait 6"});  // the ad plays 5 s to its end
  const float offered = static_cast<float>(Ads().AutoTapOfferAmount());
  EXPECT_GT(Ads().autoTapRemaining, offered - 3);
  EXPECT_TRUE(Screen()._autoTapCountdownV2->activeInHierarchy());
  const double boosted = Earned(10);
  EXPECT_GT(boosted, idle * 1.5) << "idle " << idle << ", auto-tap " << boosted;
  Run(*driver, {"wait " + std::to_string(offered)});
  EXPECT_FALSE(Ads().IsAutoTap());
  EXPECT_FALSE(Screen()._autoTapCountdownV2->activeInHierarchy());
  Run(*driver, {"wait 3"});
  EXPECT_NEAR(Earned(10), idle, idle * 0.25 + 1e-9);
}

TEST_F(OffersScenario, AWatchedX2OfferDoublesIncomeForItsTime) {
  Boot();
  ASSERT_TRUE(Screen()._x2OfferContent->activeInHierarchy());
  const double idle = Earned(10);
  ASSERT_GT(idle, 0);
  Run(*driver, {"click X2Offer", "wait 6"});
  EXPECT_TRUE(Ads().IsX2());
  EXPECT_NEAR(Earned(10), 2 * idle, idle * 0.25);
  Run(*driver, {"wait " + std::to_string(Ads().X2OfferAmount())});
  EXPECT_FALSE(Ads().IsX2());
  EXPECT_NEAR(Earned(10), idle, idle * 0.25);
}

TEST_F(OffersScenario, TheRunningOffersCountdownsShowTheirRemainingSecondsAtEveryFrame) {
  Boot();
  Run(*driver, {"click AutoTapOffer", "wait 6"});
  for (int i = 0; i < 30 && !Ads().IsRewardedReady(); ++i) Run(*driver, {"wait 1"});  // the next ad loads
  Run(*driver, {"click X2Offer", "wait 6"});
  ASSERT_TRUE(Ads().IsAutoTap());
  ASSERT_TRUE(Ads().IsX2());
  // Steps of a frame, within a second and across seconds.
  for (const char* step : {"frames 1", "frames 1", "frames 7", "frames 59", "frames 60", "frames 61", "wait 1.5", "frames 1"}) {
    SCOPED_TRACE(step);
    Run(*driver, {step});
    EXPECT_EQ(Screen()._autoTapRemainingV2->text, TimeUtils::ToSimpleZString(Ads().autoTapRemaining));
    EXPECT_EQ(Screen()._x2OfferRemaining->text, TimeUtils::ToSimpleZString(Ads().x2Remaining));
  }
}

TEST_F(OffersScenario, WithNoAdReadyTheOffersShowTheirNoAdMarkerAndPayNothing) {
  Boot();
  Run(*driver, {"ads fill off"});
  // The loaded ads are used up or dropped only by a show; wait until none is ready.
  Run(*driver, {"click X2Offer", "wait 6"});
  ASSERT_FALSE(Ads().IsRewardedReady());
  const float x2 = Ads().x2Remaining;
  Run(*driver, {"click X2Offer", "frames 2"});
  EXPECT_TRUE(Screen()._x2OfferNoAds->activeInHierarchy());
  Run(*driver, {"click AutoTapOffer", "frames 2"});
  EXPECT_TRUE(Screen()._autoTapOfferNoAdsV2->activeInHierarchy());
  EXPECT_FALSE(Ads().IsAutoTap());
  EXPECT_LE(Ads().x2Remaining, x2);
  Run(*driver, {"wait 2.5"});
  EXPECT_FALSE(Screen()._x2OfferNoAds->activeInHierarchy());
}

TEST_F(OffersScenario, TheRandomOfferComesAfterItsIntervalAndPaysTheAmountItShows) {
  Boot();
  for (int i = 0; i < 600 && !Screen()._randomOfferContent->activeInHierarchy(); ++i) Run(*driver, {"wait 1"});
  ASSERT_TRUE(Screen()._randomOfferContent->activeInHierarchy());
  const double shown = Screen().randomOfferAmount;
  ASSERT_GT(shown, 0);
  EXPECT_EQ(Screen()._randomOfferTxt->text, Currency::KiloFormat(shown));
  const double before = State().GetMoney();
  const double idle = State().TotalMoneyPerSecond();
  Run(*driver, {"click RandomOffer", "wait 6"});
  // The reward on top of at most a few seconds of income.
  EXPECT_GE(State().GetMoney() - before, shown);
  EXPECT_LE(State().GetMoney() - before, shown + idle * 10);
  EXPECT_FALSE(Screen()._randomOfferContent->activeInHierarchy());
}

// The classic auto-tap offer comes and goes on its timers: up for 30 s, away for 30 s; a burst of
// taps brings it back early; watched, it taps for its time and then is offered again.
TEST_F(OffersScenario, TheClassicAutoTapOfferFollowsItsTimersAndTaps) {
  Boot(R"({"config_ads": {"EnableAutoTapIncremental": false, "autoTapOfferTimer": 20}})");
  ASSERT_FALSE(Ads().EnableAutoTapIncremental);
  auto offered = [] { return Screen()._autoTapOfferContent->activeInHierarchy(); };
  EXPECT_FALSE(Screen()._autoTapOfferContainerV2->activeInHierarchy());
  ASSERT_TRUE(Screen()._autoTapOfferContainer->activeInHierarchy());
  ASSERT_TRUE(offered());
  for (int i = 0; i < 70 && offered(); ++i) Run(*driver, {"wait 0.5"});
  ASSERT_FALSE(offered());
  Run(*driver, {"wait 29"});
  EXPECT_FALSE(offered());
  Run(*driver, {"wait 1.5"});
  EXPECT_TRUE(offered());
  Run(*driver, {"wait 28"});
  EXPECT_TRUE(offered());
  Run(*driver, {"wait 1.5"});
  EXPECT_FALSE(offered());

  // Four taps inside one window bring it back at once.
  Run(*driver, {"tap 3", "frames 2"});
  EXPECT_FALSE(offered()) << "three taps are not more than the target";
  Run(*driver, {"tap 1", "frames 2"});
  EXPECT_TRUE(offered());
  EXPECT_EQ(Screen()._autoTapCount, 0);

  // Watched: hidden at the click, the countdown runs for the offered time, then the offer returns.
  const double idle = State().TotalMoneyPerSecond();
  Run(*driver, {"ads next complete", "click AutoTapClassicOffer", "frames 2"});
  EXPECT_FALSE(offered());
  Run(*driver, {"wait 6"});
  ASSERT_TRUE(Ads().IsAutoTap());
  EXPECT_TRUE(Screen()._autoTapCountdown->activeInHierarchy());
  EXPECT_FALSE(Screen()._autoTapRemaining->text.empty());
  const double before = State().GetMoney();
  Run(*driver, {"wait 10"});
  EXPECT_GT(State().GetMoney() - before, idle * 10 * 1.5);
  Run(*driver, {"wait " + std::to_string(Ads().AutoTapOfferAmount())});
  EXPECT_FALSE(Ads().IsAutoTap());
  EXPECT_FALSE(Screen()._autoTapCountdown->activeInHierarchy());
  // Meanwhile the bar has filled: the offer waits behind the level-up, which brings it back.
  ASSERT_TRUE(HeadMenu::Instance()->IsReadyToLevelUp());
  EXPECT_FALSE(Screen()._autoTapOfferContainer->activeInHierarchy());
  Run(*driver, {"click BtnLevelUp"});
  for (int i = 0; i < 40 && State().Progress == 1; ++i) {
    if (engine::ScreenReadout::FindButton("Claim")) Run(*driver, {"click Claim"});
    Run(*driver, {"wait 0.5"});
  }
  ASSERT_EQ(State().Progress, 2);
  Run(*driver, {"wait 5"});
  EXPECT_TRUE(offered());
}

// The instant-money tutorial's switch decides which tutorial opens the random offer; offline the
// switch kept on the device holds.
TEST_F(OffersScenario, TheInstantMoneySwitchDecidesWhichTutorialOpensTheRandomOffer) {
  // The test's own switches: every tutorial off, the instant money by name or not at all.
  const std::string remote = dir + "-remote.json";
  auto config = [](bool instantMoneyListed) {
    nlohmann::json tutorial = nlohmann::json::parse(TutorialOffConfig());
    nlohmann::json& list = tutorial["EnableTutorial"];
    for (auto it = list.begin(); it != list.end(); ++it)
      if ((*it)["name"] == "InstanceMoneyTutorial") {
        list.erase(it);
        break;
      }
    if (instantMoneyListed) list.push_back({{"name", "\"InstanceMoneyTutorial\""}, {"enable", false}});
    return nlohmann::json{{"config_tutorial_v2", tutorial}}.dump();
  };
  engine::files::WriteFileAtomic(remote, config(true));
  cavolta::DriverOptions options = Options();
  options.remoteConfigFile = remote;
  driver = std::make_unique<cavolta::Driver>(options, out, err);
  Start(*driver);
  Run(*driver, {"wait 8"});
  for (NewTutorialName t : {NewTutorialName::ManualSpeedUpTutorial, NewTutorialName::AutoSpeedUpTutorial,
                            NewTutorialName::LevelUpTutorial})
    State().SaveTutorialProgress(t);
  ASSERT_FALSE(State().IsTutorialFinished(NewTutorialName::InstanceMoneyTutorial));
  Run(*driver, {"frames 2"});
  EXPECT_TRUE(Screen().IsRandomSponsorShouldActive());
  EXPECT_TRUE(Screen()._randomOfferContainer->activeInHierarchy());
  driver->Quit();
  options.offline = true;
  driver = std::make_unique<cavolta::Driver>(options, out, err);
  Start(*driver);
  Run(*driver, {"wait 8"});
  EXPECT_TRUE(Screen().IsRandomSponsorShouldActive());

  // Without the configuration's word the switch is on: the instant-money tutorial must be done.
  engine::files::WriteFileAtomic(remote, config(false));
  driver->Quit();
  options.offline = false;
  driver = std::make_unique<cavolta::Driver>(options, out, err);
  Start(*driver);
  Run(*driver, {"wait 8"});
  EXPECT_FALSE(Screen().IsRandomSponsorShouldActive());
}

}  // namespace
