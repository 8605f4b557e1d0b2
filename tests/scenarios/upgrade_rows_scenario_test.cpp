// The Power and Weight rows as a player watches them: their looks (affordable, off, "MAX")
// follow money as the cycles pay it, with no tap, from a fresh game and after a level-up.
#include <gtest/gtest.h>

#include <string>

#include "room/level_up_fixture.h"

namespace {

struct UpgradeRowsScenario : LevelUpFixture {
  // The row's upgrade-button look, as `ui` prints it.
  std::string Look(const std::string& row) {
    const std::string screen = Screen();
    const std::string key = "[look] Canvas/MainScreen/EconomyPanel/" + row + "/None: ";
    const auto at = screen.find(key);
    if (at == std::string::npos) return "";
    const auto from = at + key.size();
    return screen.substr(from, screen.find('\n', from) - from);
  }
  bool ShowsMax(const std::string& row) {
    return Screen().find("EconomyPanel/" + row + "/CostMax/Text: MAX") != std::string::npos;
  }
  // Buys steps of the row until its look is `look` (or a bound is reached).
  void BuyUntil(const std::string& row, const std::string& look) {
    for (int i = 0; i < 40 && Look(row) != look; ++i) Run("click " + row + "/None");
  }
};

constexpr const char* kAffordable = "Sprites/UI/btn_upgrade";
constexpr const char* kOff = "Sprites/UI/btn_upgrade_off";

TEST_F(UpgradeRowsScenario, ARowTurnsAffordableOnItsOwnOnceTheCyclesHavePaidItsCost) {
  ASSERT_EQ(Look("Power"), kAffordable);
  // Spending on Weight leaves Power without its price.
  BuyUntil("Weight", kOff);
  BuyUntil("Power", kOff);
  ASSERT_EQ(Look("Power"), kOff) << Screen();
  Run("wait 10");
  EXPECT_EQ(Look("Power"), kAffordable) << Screen();
}

TEST_F(UpgradeRowsScenario, AfterALevelUpTheRowsLeaveMaxWithoutATap) {
  // Both rows bought up to the level's limit, with money earned by waiting.
  for (int round = 0; round < 30 && !(ShowsMax("Power") && ShowsMax("Weight")); ++round) {
    Run("click Power/None");
    Run("click Weight/None");
    Run("wait 4");
  }
  ASSERT_TRUE(ShowsMax("Power") && ShowsMax("Weight")) << Screen();
  // The level bar fills by play; then the level-up button and its popups.
  for (int i = 0; i < 300 && Screen().find("[button] Canvas/MainScreen/TopBar/UserProgress/BtnLevelUp\n") == std::string::npos; ++i)
    Run("wait 1");
  callbacks_ = Room()->levelUpCallbacks;
  Run("click BtnLevelUp");
  ASSERT_TRUE(FinishFlow()) << Screen();
  Run("wait 3");
  EXPECT_FALSE(ShowsMax("Power")) << Screen();
  EXPECT_FALSE(ShowsMax("Weight")) << Screen();
  EXPECT_EQ(Look("Power"), kAffordable) << Screen();
}

}  // namespace
