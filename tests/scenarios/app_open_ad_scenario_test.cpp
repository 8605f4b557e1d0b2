// App-open ads as a player meets them: none on the first launch, one at the end of a later
// launch, one on coming back after a while away but not after a short switch, and an ad that
// never closes holding neither start-up nor a later resume.
#include <gtest/gtest.h>

#include <sstream>

#include "ads/app_open_ad_manager.h"
#include "core/game_state.h"
#include "core/new_tutorial_system_database.h"
#include "room/game_room_manager.h"
#include "support/scenario_test.h"

namespace {

struct AppOpenScenario : ScenarioTest {
  // How many "app_open_called" events name the placement.
  int Called(cavolta::Driver& d, const std::string& placement) {
    out.str("");
    Run(d, {"events 1000 app_open_called"});
    int n = 0;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) n += line.find("\"" + placement + "\"") != std::string::npos;
    return n;
  }
  static AppOpenAdManager& AppOpen() { return *AppOpenAdManager::Instance(); }
  // A player past the beginning tutorial: reached by play only after a dozen level-ups.
  static void FinishBeginningTutorial() { State().SaveTutorialProgress(NewTutorialName::ManualSpeedUpTutorial); }
};

TEST_F(AppOpenScenario, ALaterLaunchShowsTheAdAndAResumeShowsOneOnlyAfterLongEnoughAway) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 8"});
  // First launch: loaded, never shown.
  EXPECT_TRUE(AppOpen().HasAd());
  EXPECT_EQ(Called(driver, "app_open"), 0);
  FinishBeginningTutorial();
  Run(driver, {"wait 60", "quit", "start", "wait 8"});
  EXPECT_EQ(Called(driver, "app_open"), 1);
  EXPECT_EQ(State().AppOpenAdCountPerDay, 1);
  Run(driver, {"wait 6"});  // watched to its close; the next one loads
  EXPECT_FALSE(AppOpen().IsShowingAppOpenAd());
  EXPECT_TRUE(AppOpen().HasAd());

  // A short switch away: nothing.
  Run(driver, {"pause", "clock +10", "resume", "frames 2"});
  EXPECT_EQ(Called(driver, "app_resume"), 0);
  // Long enough away and past the interval since the last ad: a resume ad.
  Run(driver, {"pause", "clock +120", "resume", "frames 2"});
  EXPECT_EQ(Called(driver, "app_resume"), 1);
  EXPECT_TRUE(AppOpen().IsShowingAppOpenAd());
  // Coming back again while it is on screen shows nothing further.
  Run(driver, {"pause", "clock +120", "resume", "frames 2"});
  EXPECT_EQ(Called(driver, "app_resume"), 1);
  Run(driver, {"wait 6"});
  // The daily cap holds.
  State().AppOpenAdCountPerDay = AppOpen().maxAdPerDay;
  Run(driver, {"pause", "clock +120", "resume", "frames 2"});
  EXPECT_EQ(Called(driver, "app_resume"), 1);
}

TEST_F(AppOpenScenario, AnAdThatNeverClosesHoldsNeitherStartUpNorALaterResume) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 8"});
  FinishBeginningTutorial();
  Run(driver, {"wait 60", "quit", "ads next never", "start", "wait 8"});
  ASSERT_NE(GameRoomManager::Instance(), nullptr);
  EXPECT_TRUE(GameRoomManager::Instance()->IsRoomSceneLoaded());
  EXPECT_EQ(Called(driver, "app_open"), 1);
  EXPECT_TRUE(AppOpen().IsShowingAppOpenAd());
  // Given up after its bound; the next load comes and a later resume shows again.
  Run(driver, {"wait 25"});
  EXPECT_FALSE(AppOpen().IsShowingAppOpenAd());
  EXPECT_TRUE(AppOpen().HasAd());
  Run(driver, {"pause", "clock +120", "resume", "frames 2"});
  EXPECT_EQ(Called(driver, "app_resume"), 1);
}

}  // namespace
