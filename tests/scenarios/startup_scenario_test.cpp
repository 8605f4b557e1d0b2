// `cavolta run` on a fresh data folder reaches the end of start-up, offline and with a
// remote-configuration file: the driver boots through the loading scene as the game does.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/driver.h"
#include "core/game_manager.h"
#include "core/game_profile_manager.h"
#include "core/game_state.h"
#include "core/launch_options.h"
#include "core/time_sync.h"
#include "engine/files.h"
#include "support/fake_web_client.h"
#include "ui/hb_loading_screen_hud.h"

namespace {

struct StartupScenario : ::testing::Test {
  std::string dir;
  std::ostringstream out, err;

  void SetUp() override {
    dir = ::testing::TempDir() + "/scenario_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    engine::files::EnsureDirectory(dir);
    TimeSync::Invalidate();
  }
  void TearDown() override {
    LaunchOptions::Current() = LaunchOptions{};
    TimeSync::Invalidate();
  }

  cavolta::DriverOptions Options() {
    cavolta::DriverOptions o;
    o.mode = cavolta::DriverMode::Run;
    o.dataDir = dir;
    return o;
  }

  // Boots like `cavolta run`, with the time server answered locally, and runs the script's lines.
  void Run(cavolta::Driver& driver, const std::vector<std::string>& lines) {
    std::string error;
    ASSERT_TRUE(driver.Start(error)) << error;
    engine::WebResponse date;
    date.ok = true;
    date.status = 200;
    date.headers["date"] = "Sun, 10 Mar 2024 12:00:00 GMT";
    FakeWebClient::Install(driver.engine()).SetDefault(date);
    int n = 0;
    for (const auto& line : lines) ASSERT_TRUE(driver.Execute(line, "script", ++n)) << err.str();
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
  Run(driver, {"wait 3", "frames 10"});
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
  Run(driver, {"wait 3", "frames 10"});
  ExpectStartUpFinished();
  EXPECT_TRUE(GameManager::Instance()->isLoadConfigOnline);
  EXPECT_EQ(GameProfileManager::Instance()->lowFPS(), 22);
  driver.Quit();
}

}  // namespace
