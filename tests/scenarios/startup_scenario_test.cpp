// `cavolta run` on a fresh data folder reaches the end of start-up, offline and with a
// remote-configuration file: the driver boots through the loading scene as the game does.
#include <gtest/gtest.h>


#include "app/driver.h"
#include "core/game_manager.h"
#include "core/game_profile_manager.h"
#include "core/game_state.h"
#include "engine/files.h"
#include "support/scenario_test.h"
#include "ui/hb_loading_screen_hud.h"

namespace {

struct StartupScenario : ScenarioTest {
  void StartAndRun(cavolta::Driver& driver, const std::vector<std::string>& lines) {
    Start(driver);
    Run(driver, lines);
  }

  static void ExpectStartUpFinished() {
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->LoadingStartGameFinished);
    ASSERT_NE(HBLoadingScreenHUD::Instance(), nullptr);
    EXPECT_FALSE(HBLoadingScreenHUD::Instance()->isShown());
    ASSERT_NE(gm->GameState, nullptr);
    EXPECT_EQ(gm->GameState->appOpenCounts, 1);
  }
};

TEST_F(StartupScenario, OfflineRunReachesTheEndOfStartUp) {
  auto options = Options();
  options.offline = true;
  cavolta::Driver driver(options, out, err);
  StartAndRun(driver, {"wait 3", "frames 10"});
  ExpectStartUpFinished();
  EXPECT_FALSE(GameManager::Instance()->isLoadConfigOnline);
  driver.Quit();
}

TEST_F(StartupScenario, RemoteConfigRunReachesTheEndOfStartUpWithTheFilesValues) {
  const std::string remote = dir + "-remote.json";
  engine::files::WriteFileAtomic(remote, R"({"config_profile":{"lowFPS":22}})");
  auto options = Options();
  options.remoteConfigFile = remote;
  cavolta::Driver driver(options, out, err);
  StartAndRun(driver, {"wait 3", "frames 10"});
  ExpectStartUpFinished();
  EXPECT_TRUE(GameManager::Instance()->isLoadConfigOnline);
  EXPECT_EQ(GameProfileManager::Instance()->lowFPS(), 22);
  driver.Quit();
}

}  // namespace
