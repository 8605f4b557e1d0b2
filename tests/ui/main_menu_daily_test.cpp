// The main screen's daily cells over the real frame: the calendar icon's delayed switch, the
// mission cell's fold and unfold with its button lock, and the statistics overlay's text.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/hb_asset_loader.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "progression/daily_mission_manager.h"
#include "ui/main_menu.h"
#include "ui/main_screen_builder.h"
#include "ui/menu_manager.h"

namespace {

using engine::GameObject;

// Builds the real main screen around a local game state, with the managers that the daily cells
// talk to. The screen is created last, after those managers, and is then fetched through its
// static instance.
struct DailyCellsTest : ::testing::Test {
  engine::Engine engine_;
  GameState state;
  MainMenu* screen = nullptr;
  DailyMissionManager* missions = nullptr;

  DailyCellsTest() {
    engine_.network().SetReachable(false);
    state.Init("1.0.0");
    state.Progress = 2;
    auto* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    // Disabled before any frame runs, so the manager serves only as the holder of the state and
    // does no start-up work.
    game->SetEnabled(false);
    game->GameState = &state;
    GameObject::Create("HBAssetLoader")->AddComponent<HBAssetLoader>();
    missions = GameObject::Create("DailyMissionManager")->AddComponent<DailyMissionManager>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject::Create("MenuManager", canvas)->AddComponent<MenuManager>();
    {
      engine::BuildScope build;
      BuildMainScreenFrame(canvas);
    }
    screen = MainMenu::Instance();
  }
  // Asks for visibility in the hierarchy, so a hidden parent counts as a hidden cell too.
  bool CellShown() const { return screen->dailyMissionRect->gameObject().activeInHierarchy(); }
  bool ButtonOn() const { return screen->dailyMissionBtn->interactable(); }
};

TEST_F(DailyCellsTest, TheCalendarIconFollowsTheLastRequestATenthOfASecondLater) {
  GameObject& icon = *screen->_dailyRewardContainer;
  screen->CheckShowDailyReward(true);
  EXPECT_FALSE(icon.activeSelf());
  engine_.RunFor(0.05);
  // Comes 0.05 s after the first request, before its delay is over, and replaces it. Had the first
  // one stayed pending, the icon would be on when checked 0.2 s later.
  screen->CheckShowDailyReward(false);
  engine_.RunFor(0.2);
  EXPECT_FALSE(icon.activeSelf());
  screen->CheckShowDailyReward(true);
  engine_.RunFor(0.2);
  EXPECT_TRUE(icon.activeSelf());
}

TEST_F(DailyCellsTest, TheCellFoldsByItselfUnfoldsOnATapAndFoldsAgainFiveSecondsLater) {
  missions->RemoteConfigUpdate(false);
  missions->LoadingStartGame();  // shows the mission with autoHide
  ASSERT_TRUE(CellShown());
  EXPECT_TRUE(ButtonOn()) << "the automatic fold keeps the button";
  engine_.RunFor(0.5);
  EXPECT_TRUE(missions->IsMinimizedState);

  screen->DailyMissionClicked();
  EXPECT_FALSE(ButtonOn()) << "locked while it unfolds";
  // The arrow's direction is held as a scale, one vector for each side.
  EXPECT_EQ(screen->cellArrow->transform().localScale(), screen->cellArrowRightDir);
  engine_.RunFor(0.5);
  EXPECT_FALSE(missions->IsMinimizedState);
  EXPECT_TRUE(ButtonOn());
  // The tap is now 4.5 s old and the cell is still open; the next wait makes it 6 s, by which time
  // the five seconds and the fold are over.
  engine_.RunFor(4);
  EXPECT_FALSE(missions->IsMinimizedState);
  engine_.RunFor(1.5);
  EXPECT_TRUE(missions->IsMinimizedState);
  EXPECT_EQ(screen->cellArrow->transform().localScale(), screen->cellArrowLeftDir);

  // A completed mission turns the cell to its completed look and is claimed from the open cell.
  for (int i = 0; i < 10; ++i) missions->CheckingUpdateMissionProgress(DailyMissionType::UPGRADE_POWER);
  EXPECT_EQ(screen->dailyMissionImg->color, screen->dailyMissionCompletedColor);
  // The cell is folded again, so this click only unfolds it. After half a second the button is
  // unlocked, and the second click claims the reward, which brings the coins to 50.
  screen->DailyMissionClicked();
  engine_.RunFor(0.5);
  screen->DailyMissionClicked();
  EXPECT_EQ(state.GetCoin(), 50);
  EXPECT_EQ(screen->dailyMissionImg->color, screen->dailyMissionNormalColor);
  EXPECT_EQ(screen->dailyMissionTitle->text, "Daily Quest 2/10");
  engine_.RunFor(5.5);
  EXPECT_TRUE(missions->IsMinimizedState);

  // Lowering the progress from 2 to 1 makes the cell unavailable, so the same check that can show
  // it now hides it.
  state.Progress = 1;
  missions->CheckShowAvailableDailyMission(true);
  EXPECT_FALSE(CellShown());
}

TEST_F(DailyCellsTest, TheStatisticsPanelShowsTheIncomeAndSpeedFigures) {
  EXPECT_FALSE(screen->debugMCPointsPanel->activeSelf());
  // The call is a toggle: this one turns the statistics on and the one further down turns them off
  // again.
  screen->ActiveDebugMCStatsPanel();
  EXPECT_TRUE(screen->isActiveDebugMCStats);
  // The first figure appears as the base speed and the second as the total.
  state.SetSpeed(1.5f, 0.75f);
  const std::string text = screen->DebugMCStatsText();
  // The line breaks inside the fragments pin where lines begin and end. The income amounts are
  // left open, while the add-on figures must read 0.0%.
  for (const char* line : {"Base Income: ", "\nEquipment Add-on Income: 0.0%\n", "\nTotal Income: ",
                           "\nBase Speed Earn Money: 1.5\n", "Equipment Add-on Earn Speed: 0.0%\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
  // Nothing may follow the last figure, not even a line break.
  EXPECT_TRUE(text.ends_with("Total Speed Earn Money: 0.75")) << text;
  screen->ActiveDebugMCStatsPanel();
  EXPECT_FALSE(screen->isActiveDebugMCStats);
  screen->ActiveDebugScreenGrid();
  EXPECT_TRUE(screen->screenGridDebug->activeSelf());
}

}  // namespace
