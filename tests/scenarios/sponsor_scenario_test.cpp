// Sponsored campaigns through the driver: a reward is paid as reported up to the cap of income
// per cycle times the multiplier (a huge amount pays the cap, a negative or broken one nothing);
// the teaser shows on the training screen and gives way to the settings; the intro comes after
// its routes at most once per cool-down; buying remove-ads switches all of it off for good.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "ads/monetizr_sponsored_manager.h"
#include "core/game_state.h"
#include "core/new_tutorial_system_database.h"
#include "engine/files.h"
#include "sdk/sponsor_service.h"
#include "support/scenario_test.h"

namespace {

struct SponsorScenario : ScenarioTest {
  std::unique_ptr<cavolta::Driver> driver;
  void TearDown() override {
    if (driver) driver->Quit();
    driver.reset();
    ScenarioTest::TearDown();
  }
  // Campaigns on from level 2, the intro after trivia; a player at level 2 past the opening
  // tutorials (minutes of play).
  void BootWithCampaigns() {
    const std::string remote = dir + "-remote.json";
    engine::files::WriteFileAtomic(remote, R"({"config_monetizr": {"enable": true, "levelEnable": 2,
        "introPopupInterval": 45, "enableIntroFromTrivia": true}})");
    cavolta::DriverOptions options = Options();
    options.remoteConfigFile = remote;
    driver = std::make_unique<cavolta::Driver>(options, out, err);
    Start(*driver);
    Run(*driver, {"wait 8"});
    State().SaveTutorialProgress(NewTutorialName::ManualSpeedUpTutorial);
    State().Progress = 2;
    Run(*driver, {"quit", "start", "wait 8"});
  }
  static sdk::LocalSponsorService& Service() {
    return dynamic_cast<sdk::LocalSponsorService&>(*MonetizrSponsoredManager::Instance()->service);
  }
  int Events(const std::string& name) {
    out.str("");
    Run(*driver, {"events 1000 " + name});
    int n = 0;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) n += line.find(name) != std::string::npos;
    return n;
  }
};

TEST_F(SponsorScenario, ARewardPaysAtMostTheCapAndNeverLowersTheMoney) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 8"});
  const double cap = std::floor(State().TotalMoneyPerSecond() * MonetizrSponsoredManager::DEFAULT_REWARD_MULTIPLIER);
  ASSERT_GT(cap, 2);
  struct Case {
    const char* amount;
    double paid;
  };
  for (const Case& c : {Case{"2", 2}, Case{"1e300", cap}, Case{"-500", 0}, Case{"abc", 0}, Case{"nan", 0},
                        Case{"inf", 0}}) {
    const double before = State().GetMoney();
    Run(driver, {std::string("sponsor reward ") + c.amount});
    EXPECT_DOUBLE_EQ(State().GetMoney() - before, c.paid) << c.amount;
  }
  out.str("");
  Run(driver, {"sponsor"});
  EXPECT_NE(out.str().find("reward cap " + std::to_string(static_cast<long long>(cap))), std::string::npos) << out.str();
}

TEST_F(SponsorScenario, TheTeaserShowsOnTheTrainingScreenAndGivesWayToTheSettings) {
  BootWithCampaigns();
  ASSERT_TRUE(MonetizrSponsoredManager::Instance()->IsEnableMonetizr());
  EXPECT_TRUE(Service().teaserShown);
  Run(*driver, {"click BtnSettings", "frames 2"});
  EXPECT_FALSE(Service().teaserShown);
  Run(*driver, {"wait 3", "click Close", "wait 1"});
  EXPECT_FALSE(Service().teaserShown) << "it comes back 2 s after";
  Run(*driver, {"wait 1.5"});
  EXPECT_TRUE(Service().teaserShown);

  // The coupon screen's OK is reported once, without the address.
  Run(*driver, {"sponsor event EmailEnterScreen 3"});
  out.str("");
  Run(*driver, {"events 1000 monetizr_brandcoupon_email"});
  EXPECT_EQ(Events("monetizr_brandcoupon_email"), 1) << out.str();
}

TEST_F(SponsorScenario, TheIntroFollowsItsRoutesAndCoolDownAndRemoveAdsEndsEverything) {
  BootWithCampaigns();
  Run(*driver, {"sponsor next skip", "sponsor route trivia"});
  EXPECT_EQ(Service().intros, 1);
  EXPECT_TRUE(MonetizrSponsoredManager::Instance()->IsCoolingDown());
  Run(*driver, {"wait 30", "sponsor route trivia"});
  EXPECT_EQ(Service().intros, 1) << "within the cool-down";
  Run(*driver, {"sponsor route submain"});
  EXPECT_EQ(Service().intros, 1) << "a route whose switch is off";
  Run(*driver, {"wait 16", "sponsor route trivia"});
  EXPECT_EQ(Service().intros, 2);
  // Not over an open popup.
  Run(*driver, {"wait 46", "click BtnSettings", "frames 2", "sponsor route trivia"});
  EXPECT_EQ(Service().intros, 2);
  Run(*driver, {"click Close", "wait 3"});
  ASSERT_TRUE(Service().teaserShown);

  Run(*driver, {"store next approve", "store buy IAP_REMOVE_ADS", "wait 3"});
  ASSERT_FALSE(State().NoAnyRemoveAdsPurchased());
  EXPECT_FALSE(Service().teaserShown);
  EXPECT_FALSE(Service().HasCampaignsAndActive());
  Run(*driver, {"sponsor route trivia", "click BtnSettings", "wait 1", "click Close", "wait 3"});
  EXPECT_EQ(Service().intros, 2);
  EXPECT_FALSE(Service().teaserShown);

  // Still off after a restart, whatever the server offers.
  Run(*driver, {"quit", "start", "wait 8", "sponsor route trivia", "wait 3"});
  EXPECT_FALSE(Service().teaserShown);
  EXPECT_FALSE(Service().HasCampaignsAndActive());
  EXPECT_EQ(Service().intros, 0);
}

}  // namespace
