// The punch machine as a player meets it, through the driver: one blow timed with the arrow, the
// score the tap's timing gives, the reels, the best score kept across a restart, and the reward
// paid once, after the loading fade. The machine is opened through the training room's machine
// entry, which the Minigames tab's card and the shortcut icon call.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "engine/ui/screen_readout.h"
#include "fights/game_mini_manager.h"
#include "fights/machine_board.h"
#include "fights/minigame_scene.h"
#include "room/level_up_fixture.h"

namespace {

struct MachinesScenario : LevelUpFixture {
  std::string Print(const std::string& line) {
    out.str("");
    Run(line);
    return out.str();
  }
  double Read(const std::string& text, const std::string& label) {
    std::smatch m;
    EXPECT_TRUE(std::regex_search(text, m, std::regex(label + "\\s*([-0-9.]+)"))) << label << " in\n" << text;
    return m.size() > 1 ? std::stod(m[1]) : -1;
  }
  // The machine's scene opened as its card does it, and waited for like a player.
  void OpenPunchMachine() {
    Room()->ShowMinigamePunchHammer(Exercise::Mini_Punch);
    Run("wait 2");
    ASSERT_NE(_MinigameScene::Instance(), nullptr) << Screen();
  }
  void CloseBoards() {
    LeaveMachineBoard([this](const std::string& line) { Run(line); });
  }
  int MachinePayments() {
    const std::string events = Print("events 100 money_receive");
    int n = 0;
    for (std::size_t at = events.find("minigame_punch"); at != std::string::npos; at = events.find("minigame_punch", at + 1))
      ++n;
    return n;
  }
};

TEST_F(MachinesScenario, TheTapsTimingSetsTheScoreTheBestStaysAcrossARestartAndTheRewardIsPaidOnce) {
  const double income = State().TotalMoneyPerSecond();
  ASSERT_GT(income, 0);
  OpenPunchMachine();
  std::string machine = Print("fight");
  EXPECT_NE(machine.find("punch machine: step OPEN"), std::string::npos) << machine;
  EXPECT_EQ(Read(machine, "perfect"), 25);
  EXPECT_EQ(Read(machine, "best"), 0);
  EXPECT_NE(Print("events 50 punch_show").find("punch_show"), std::string::npos);

  // Half way out of the timing window: half the perfect score.
  Run("fight aim 15");
  Run("tap");
  Run("tap");  // a second tap changes nothing
  Run("wait 2");
  machine = Print("fight");
  EXPECT_NEAR(Read(machine, "score"), 12.5, 1e-4) << machine;
  EXPECT_EQ(Read(machine, "bar speed"), 0.5) << machine;  // the level's row
  EXPECT_NE(machine.find("blow taken"), std::string::npos);
  Run("wait 6");
  machine = Print("fight");
  EXPECT_NE(machine.find("reels 12.50"), std::string::npos) << machine;
  EXPECT_NE(machine.find("best 1250 (new best)"), std::string::npos) << machine;
  // The machine's board comes first, with the new best.
  std::string screen = Screen();
  EXPECT_NE(screen.find("leaderBoardPopup(Clone)/List/Content/5/Score: 1250"), std::string::npos) << screen;
  // The best beats the whole league: a promotion; the player closes what the board shows.
  CloseBoards();
  screen = Screen();
  EXPECT_NE(screen.find("miniGameWinPopup"), std::string::npos) << screen;
  Run("click miniGameWinPopup(Clone)/Claim");
  Run("wait 0.5");
  EXPECT_EQ(MachinePayments(), 0) << "paid before the loading fade was over";
  Run("wait 5");
  EXPECT_EQ(MachinePayments(), 1);
  const std::string paid = Print("events 100 money_receive");
  EXPECT_NEAR(Read(paid, "\"value\":"), 12.5 * income, 1e-3 * income) << paid;
  EXPECT_FALSE(GameMiniManager::Instance()->IsMiniGameSceneOpen());
  Run("wait 10");
  EXPECT_EQ(MachinePayments(), 1);

  Run("quit");
  Boot();
  EXPECT_EQ(Print("state machinePunchBestScore"), "1250\n");
  // A weaker blow leaves the best as it was.
  OpenPunchMachine();
  EXPECT_EQ(Read(Print("fight"), "best"), 1250);
  Run("fight aim 40");
  Run("tap");
  Run("wait 6");
  machine = Print("fight");
  EXPECT_NE(machine.find("reels 05.00"), std::string::npos) << machine;
  EXPECT_EQ(machine.find("new best"), std::string::npos) << machine;
  EXPECT_EQ(State().machinePunchBestScore, 1250);
}

}  // namespace
