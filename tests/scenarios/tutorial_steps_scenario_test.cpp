// How the tutorial's steps end as a player meets them: each by what the tutorial's table says
// finishes it (five upgrades, 3 s after the first tap), not by any tap on the control it points
// at; and the minigame shortcut strip goes on when the minigame tutorial is switched off.
#include <gtest/gtest.h>

#include <string>

#include "core/game_state.h"
#include "engine/ui/screen_readout.h"
#include "progression/game_tutorial_manager.h"
#include "room/level_up_fixture.h"

namespace {

GameTutorialManager& Tutorial() { return *GameTutorialManager::Instance(); }

struct TutorialStepsScenario : LevelUpFixture {
  void SetUp() override { ScenarioTest::SetUp(); }
  // Plays the fresh game's opening as a player would until `step` of `tutorial` shows.
  void PlayUntil(NewTutorialName tutorial, const std::string& step) {
    withTutorial = true;
    driver_ = std::make_unique<cavolta::Driver>(Options(), out, err);
    Start(*driver_);
    Run("wait 2");
    for (double t = 0; t < 240 && !(Tutorial().IsPlayingTutorial(tutorial) && Tutorial().IsCurrentStep(step) &&
                                    Tutorial().PointedObject());
         t += 0.25) {
      PlayTutorialStep(*driver_);
      Run("wait 0.25");
    }
    ASSERT_TRUE(Tutorial().IsPlayingTutorial(tutorial) && Tutorial().IsCurrentStep(step)) << Screen();
    Run("wait 1");  // the pointer's input delay
  }
  // The Weight generator's level and its experience inside it: every upgrade changes them.
  static std::pair<int, int> Weight() { return {State().GetTaskLevel("Weight"), State().GetTaskExp(State().CurrentCustomer(), "Weight")}; }
  bool On(NewTutorialName tutorial, const std::string& step) {
    return Tutorial().IsPlayingTutorial(tutorial) && Tutorial().IsCurrentStep(step);
  }
};

TEST_F(TutorialStepsScenario, TheUpgradeStepTakesFiveUpgradesAndCountsThemDown) {
  PlayUntil(NewTutorialName::UpgradeTapTutorial, "S3-1");
  EXPECT_NE(Screen().find("Upgrade Weight 5 more times"), std::string::npos) << Screen();
  // The player taps the row the pointer points at, five times: each tap buys one upgrade.
  for (int done = 1; done <= 5; ++done) {
    SCOPED_TRACE(done);
    // A player short of money waits for the training to pay for the next upgrade.
    for (int i = 0; i < 120 && !engine::ScreenReadout::FindButton("Weight/None"); ++i) Run("wait 0.5");
    const auto before = Weight();
    // The fifth press ends the step and puts the row back under the overlay before the release.
    Try(*driver_, "click TutorialOverlay/Target/Weight");
    Run("wait 0.5");
    ASSERT_NE(Weight(), before) << "the upgrade was not bought";
    if (done < 5) {
      ASSERT_TRUE(On(NewTutorialName::UpgradeTapTutorial, "S3-1")) << Tutorial().CurrentStepName();
      EXPECT_NE(Screen().find("Upgrade Weight " + std::to_string(5 - done) + " more times"), std::string::npos)
          << Screen();
    }
  }
  for (int i = 0; i < 8 && !On(NewTutorialName::UpgradeTapTutorial, "S3-2"); ++i) Run("wait 0.25");
  EXPECT_TRUE(On(NewTutorialName::UpgradeTapTutorial, "S3-2")) << Tutorial().CurrentStepName();
}

TEST_F(TutorialStepsScenario, TheManualSpeedUpStepEndsThreeSecondsAfterItsFirstTap) {
  PlayUntil(NewTutorialName::ManualSpeedUpTutorial, "S4");
  Run("tap");
  Run("wait 1");
  EXPECT_TRUE(On(NewTutorialName::ManualSpeedUpTutorial, "S4")) << "ended at the tap";
  Run("tap 5");  // more taps change nothing
  Run("wait 1.5");
  EXPECT_TRUE(On(NewTutorialName::ManualSpeedUpTutorial, "S4"));
  Run("wait 1");
  EXPECT_TRUE(State().IsTutorialFinished(NewTutorialName::ManualSpeedUpTutorial));
  EXPECT_FALSE(Tutorial().IsPlayingTutorial(NewTutorialName::ManualSpeedUpTutorial));
}

// With the tutorial switched off remotely (as every fresh game of these scenarios starts), a
// player at the minigame tutorial's level still sees the shortcut icons come and go.
TEST_F(TutorialStepsScenario, TheShortcutStripShowsItsIconsWhenTheMinigameTutorialIsOff) {
  Boot();
  SetLevel(5);
  Run("quit");
  Boot();
  EXPECT_TRUE(State().IsTutorialFinished(NewTutorialName::MinigameTutorial));
  bool shown = false;
  for (int i = 0; i < 4 * 40 && !shown; ++i) {
    Run("wait 0.25");
    const std::string screen = Screen();
    for (const char* icon : {"MinigamesStrip/Trivia", "MinigamesStrip/PunchMachine", "MinigamesStrip/HammerMachine"})
      shown = shown || screen.find(icon) != std::string::npos;
  }
  EXPECT_TRUE(shown) << Screen();
}

}  // namespace
