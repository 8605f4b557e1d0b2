// The story bosses on the player's way: the opening's first boss falls to two perfect hits and the
// HP the HUD shows agrees with its bar; the win popup of a boss that has a story cutscene takes
// the first claim, and the cutscene still plays after a prompt claim.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/ui/screen_readout.h"
#include "engine/ui/text.h"
#include "fights/fighting_popup_menu.h"
#include "fights/minigame.h"
#include "progression/game_tutorial_manager.h"
#include "room/cutscene_manager.h"
#include "room/level_up_fixture.h"
#include "ui/level_up_popup_menu.h"

namespace {

struct BossPathsScenario : LevelUpFixture {
  void SetUp() override { ScenarioTest::SetUp(); }

  std::string Fight() {
    out.str("");
    Run("fight");
    return out.str();
  }
  static double Read(const std::string& text, const std::string& label) {
    std::smatch m;
    EXPECT_TRUE(std::regex_search(text, m, std::regex(label + "\\s*([-0-9.]+)"))) << label << " in\n" << text;
    return m.size() > 1 ? std::stod(m[1]) : -1;
  }
  // Waits until the player may tap, then one attack at the centre of the timing window, to its end.
  void PerfectHit() {
    for (int i = 0; i < 120 && !(RunningFight() && RunningFight()->Me.Ready); ++i) Run("wait 0.25");
    ASSERT_NE(RunningFight(), nullptr) << Screen();
    Run("fight aim 0");
    Run("tap");
    for (int i = 0; i < 40 && RunningFight() && !RunningFight()->Me.Ready; ++i) Run("wait 0.25");
  }
  // A game at `level` (a test-only shortcut for an hour of play, then a restart so the room is the
  // level's map) levels up into its boss fight and wins it with perfect hits: the win popup is up.
  void WinBossAt(int level) {
    Boot();
    SetLevel(level);
    Run("quit");
    Boot();
    FillBar();
    Run("frames 2");
    Run("click BtnLevelUp");
    for (int i = 0; i < 120 && !RunningFight(); ++i) {
      if (LevelUpPopupMenu* popup = ActivePopup<LevelUpPopupMenu>();
          popup && popup->goContinue && popup->goContinue->activeInHierarchy() && popup->TimeRemaining() <= 0)
        Run("click LevelUpPopup(Clone)/Claim");
      Run("wait 0.25");
    }
    ASSERT_NE(RunningFight(), nullptr) << Screen();
    for (int i = 0; i < 60 && !ResultPopup("winPopup"); ++i)
      if (RunningFight() && RunningFight()->Me.Ready)
        PerfectHit();
      else
        Run("wait 0.25");
    ASSERT_NE(ResultPopup("winPopup"), nullptr) << Screen();
  }
  static bool StoryShowing() { return CutsceneManager::Instance() && CutsceneManager::Instance()->HasOpenCutScene; }
  // The HP the fight HUD shows for the opponent.
  static std::string ShownTargetHP(const std::string& screen) {
    std::smatch m;
    return std::regex_search(screen, m, std::regex("/HPTarget: ([0-9]+)")) ? std::string(m[1]) : std::string();
  }
};

TEST_F(BossPathsScenario, TheOpeningsFirstBossFallsToTwoPerfectHitsAndTheSecondShowsWholeHP) {
  withTutorial = true;
  driver_ = std::make_unique<cavolta::Driver>(Options(), out, err);
  Start(*driver_);
  Run("wait 2");
  for (int i = 0; i < 80 && !RunningFight(); ++i) Run("wait 0.25");
  ASSERT_NE(RunningFight(), nullptr) << Screen();
  ASSERT_EQ(State().PassedTutorialBossesCount, 0);
  EXPECT_EQ(Read(Fight(), "target hp"), 30);

  PerfectHit();
  std::string f = Fight();
  EXPECT_EQ(Read(f, "target hp"), 15) << f;
  // The boss strikes back, then the second perfect hit ends it: no third attack.
  PerfectHit();
  for (int i = 0; i < 40 && RunningFight(); ++i) Run("wait 0.25");
  ASSERT_EQ(RunningFight(), nullptr) << Fight();
  for (int i = 0; i < 40 && !engine::ScreenReadout::FindButton("winVSpopup(Clone)/WinVSContinue"); ++i) Run("wait 0.25");
  Run("wait 1");  // the popup's input delay
  Run("click winVSpopup(Clone)/WinVSContinue");
  for (int i = 0; i < 40 && State().PassedTutorialBossesCount == 0; ++i) Run("wait 0.25");
  EXPECT_EQ(State().PassedTutorialBossesCount, 1) << Fight();

  // The second boss: one perfect hit of 15 leaves 30 of 45, shown as 30.
  for (int i = 0; i < 120 && !(RunningFight() && RunningFight()->Me.Ready); ++i) Run("wait 0.25");
  ASSERT_NE(RunningFight(), nullptr) << Screen();
  ASSERT_EQ(Read(Fight(), "target hp"), 45);
  PerfectHit();
  f = Fight();
  EXPECT_EQ(Read(f, "target hp"), 30) << f;
  EXPECT_EQ(ShownTargetHP(Screen()), "30") << Screen();
}

}  // namespace

// A player who looks at the win popup a while: the story does not come over the popup (it would
// take the claim), the first claim is taken, and the story follows.
TEST_F(BossPathsScenario, TheStoryBossWinPopupTakesTheFirstClaimAndTheStoryFollows) {
  WinBossAt(11);
  bool covered = false;
  for (int i = 0; i < 40; ++i) {
    covered = covered || StoryShowing();
    Run("wait 0.25");
  }
  EXPECT_FALSE(covered) << "the story came over the open win popup";
  Run("click winPopup(Clone)/Claim");
  Run("frames 2");
  EXPECT_EQ(ResultPopup("winPopup"), nullptr) << Screen();
  for (int i = 0; i < 40 && !StoryShowing(); ++i) Run("wait 0.25");
  EXPECT_TRUE(StoryShowing()) << Screen();
  EXPECT_NE(Screen().find("StoryScreen2D"), std::string::npos);
  for (int i = 0; i < 120 && StoryShowing(); ++i) {
    if (engine::ScreenReadout::FindButton("StoryScreen2D/ContinueButton")) Run("click StoryScreen2D/ContinueButton");
    Run("wait 0.25");
  }
  EXPECT_FALSE(StoryShowing());
  for (int i = 0; i < 120 && Room()->IsLevelUpInProgress(); ++i) Run("wait 0.25");
  EXPECT_EQ(State().Progress, 12);
  EXPECT_FALSE(Room()->IsLevelUpInProgress());
}

// A prompt claim still gets the story, once, at every story boss.
TEST_F(BossPathsScenario, APromptClaimKeepsTheBossStory) {
  for (int level : {11, 21}) {
    SCOPED_TRACE(level);
    WinBossAt(level);
    Run("click winPopup(Clone)/Claim");
    int shown = 0;
    bool was = false;
    for (int i = 0; i < 80; ++i) {
      if (StoryShowing() && !was) ++shown;
      was = StoryShowing();
      if (engine::ScreenReadout::FindButton("StoryScreen2D/ContinueButton")) Run("click StoryScreen2D/ContinueButton");
      Run("wait 0.25");
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(State().Progress, level + 1);
    Run("quit");
  }
}
