// The developer's console and cheat popup: unreachable in a normal start, reachable through the
// top bar's hidden gesture once the configuration enables them; what they change is saved.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/game_state.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/scene.h"
#include "support/scenario_test.h"

namespace {

struct DevtoolsScenario : ScenarioTest {
  static constexpr const char* kEnabled = R"({"config_game": {"enable_debug_console": true, "cheat": "1.0.0"}})";

  // Three presses of the top bar, each held past two seconds.
  void Gesture(cavolta::Driver& driver) { Run(driver, {"hold TopBar 2.2", "hold TopBar 2.2", "hold TopBar 2.2"}); }
  bool Fails(cavolta::Driver& driver, const std::string& line) {
    err.str("");
    return !driver.Execute(line, "script", 1);
  }
};

TEST_F(DevtoolsScenario, ANormalStartHasNoConsole) {
  cavolta::Driver driver(OnlineOptions("{}"), out, err);
  Start(driver);
  Run(driver, {"wait 5"});
  Gesture(driver);
  EXPECT_EQ(Screen(driver).find("ConsoleWindow"), std::string::npos);
  EXPECT_TRUE(Fails(driver, "console u.coin 50"));
  EXPECT_NE(err.str().find("the console is off"), std::string::npos) << err.str();
  EXPECT_EQ(State().GetCoin(), 0);
}

// The console's switch comes from the configuration only: a settings file edited to turn it on
// opens nothing at an offline start, nor does the switch an online start turned on.
TEST_F(DevtoolsScenario, AnEditedSettingsFileDoesNotTurnTheConsoleOnOffline) {
  cavolta::Driver driver(OnlineOptions(kEnabled), out, err);
  Start(driver);
  Run(driver, {"wait 5", "console u.coin 50"});
  ASSERT_EQ(State().GetCoin(), 50);
  Run(driver, {"quit"});
  const std::string file = dir + "/settings.json";
  auto settings = nlohmann::json::parse(*engine::files::ReadFile(file));
  settings["GameManager_enable_debug_console"] = {{"t", "i"}, {"v", 1}};
  ASSERT_TRUE(engine::files::WriteFileAtomic(file, settings.dump()));
  Run(driver, {"network off", "start", "wait 5"});
  Gesture(driver);
  EXPECT_EQ(Screen(driver).find("ConsoleWindow"), std::string::npos);
  EXPECT_TRUE(Fails(driver, "console u.coin 50"));
  EXPECT_NE(err.str().find("the console is off"), std::string::npos) << err.str();
  EXPECT_EQ(State().GetCoin(), 50);
}

TEST_F(DevtoolsScenario, TheEnabledConsoleChangesMoneyLevelAndProfileAndEverySaveLoads) {
  cavolta::Driver driver(OnlineOptions(kEnabled), out, err);
  Start(driver);
  Run(driver, {"wait 5"});
  Gesture(driver);
  std::string screen = Screen(driver);
  ASSERT_NE(screen.find("ConsoleWindow"), std::string::npos) << screen;

  // Max money pressed twice stays finite, and the save it leaves loads.
  Run(driver, {"click CheatPopup", "wait 1", "click CheatAddMaxMoney", "click CheatAddMaxMoney", "wait 1"});
  EXPECT_EQ(State().GetMoney(), std::numeric_limits<double>::max());
  Run(driver, {"quit", "start", "wait 3"});
  EXPECT_EQ(State().GetMoney(), std::numeric_limits<double>::max());
  EXPECT_TRUE(std::isfinite(State().TotalMoneyEarned));

  // A level jump reaches the level with the map of that level.
  out.str("");
  Run(driver, {"console u.progress 21", "wait 2", "console u.target"});
  EXPECT_EQ(State().Progress, 21);
  EXPECT_EQ(State().Map, 2);
  engine::Scene* room = engine::Engine::Current().scenes().GetSceneByName("C2");
  EXPECT_TRUE(room && room->isLoaded());
  EXPECT_NE(out.str().find("/"), std::string::npos);

  // The reset, then a quit at once: the next start has the reset profile.
  State().machinePunchBestScore = 42;
  Run(driver, {"console u.reset", "quit", "start", "wait 3"});
  EXPECT_EQ(State().Progress, 1);
  EXPECT_EQ(State().Map, 1);
  EXPECT_EQ(State().machinePunchBestScore, 0);
  for (const auto& profile : State().lsLeaderBoardProfile) {
    EXPECT_EQ(profile.league, "Bronze");
    EXPECT_EQ(profile.score, 0);
  }
}

}  // namespace
