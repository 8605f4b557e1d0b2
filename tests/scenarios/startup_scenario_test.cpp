// `cavolta run` on a fresh data folder reaches the end of start-up, offline and with a
// remote-configuration file: the driver boots through the loading scene as the game does.
#include <gtest/gtest.h>


#include "app/driver.h"
#include "core/currency.h"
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

// The top bar the player meets when the loading screen goes: the money the state holds and the
// income per cycle of the loaded room, at a first start and after playing and starting again.
TEST_F(StartupScenario, WhenTheLoadingScreenGoesTheTopBarShowsTheMoneyAndTheRoomsIncome) {
  cavolta::Driver driver(Options(), out, err);
  const auto untilTheLoadingScreenGoes = [&] {
    const auto loaded = [] {
      const GameManager* gm = GameManager::Instance();
      const HBLoadingScreenHUD* hud = HBLoadingScreenHUD::Instance();
      return gm && gm->LoadingStartGameFinished && hud && !hud->isShown();
    };
    for (int i = 0; i < 60 * 20 && !loaded(); ++i) Run(driver, {"frames 1"});
    ASSERT_TRUE(loaded());
  };
  const auto topBar = [&](const char* name) {
    out.str("");
    Run(driver, {std::string("text TopBar/Money/") + name});
    std::string text = out.str();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  };
  SwitchTutorialOff(driver.options().remoteConfigFile, driver.options().dataDir);
  std::string error;
  ASSERT_TRUE(driver.Start(error)) << error;
  untilTheLoadingScreenGoes();
  ASSERT_GT(State().TotalMoneyPerSecond(), 0);
  EXPECT_EQ(topBar("MoneySecondValue"), Currency::MPSFormatAdding(State().TotalMoneyPerSecond()));
  EXPECT_EQ(topBar("MoneyValue"), Currency::KiloFormat(State().GetMoney()));
  EXPECT_TRUE(GameManager::Instance()->headMenuObject->activeSelf());
  EXPECT_TRUE(GameManager::Instance()->mainMenuObject->activeSelf());

  // Played on: the rows bought, the opening story passed; then a new start.
  SkipOpeningStory(driver);
  for (int i = 0; i < 6; ++i) {
    Run(driver, {"wait 3"});
    Try(driver, "click Power/None");
    Try(driver, "click Weight/None");
  }
  Run(driver, {"quit"});
  ASSERT_TRUE(driver.Start(error)) << error;
  untilTheLoadingScreenGoes();
  EXPECT_EQ(topBar("MoneySecondValue"), Currency::MPSFormatAdding(State().TotalMoneyPerSecond()));
  EXPECT_EQ(topBar("MoneyValue"), Currency::KiloFormat(State().GetMoney()));
  driver.Quit();
}

}  // namespace
