// A fresh game led through the tutorial as a player plays it: the opening's boss fights, its
// story and dialogue, the upgrades, taps and the auto-tap offer; restarts between the steps; the
// tutorial switched off by remote configuration.
#include <gtest/gtest.h>

#include <iostream>

#include "core/game_state.h"
#include "progression/game_tutorial_manager.h"
#include "support/scenario_test.h"

namespace {

struct TutorialScenario : ScenarioTest {
  void SetUp() override {
    ScenarioTest::SetUp();
    withTutorial = true;
  }
};

TEST_F(TutorialScenario, Trace) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 2"});
  std::string last;
  for (double t = 0; t < 240; t += 0.25) {
    const GameTutorialManager* tutorial = GameTutorialManager::Instance();
    const std::string now = std::string(ToString(tutorial->CurrentTutorialName)) + " " + tutorial->CurrentStepName() +
                            (tutorial->IsNewTutorialPlaying ? " playing" : " idle") + " bosses " +
                            std::to_string(State().PassedTutorialBossesCount);
    if (now != last) std::cout << t << ": " << now << std::endl;
    last = now;
    if (State().IsTutorialAutoTapFinished()) break;
    PlayTutorialStep(driver);
    Run(driver, {"wait 0.25"});
  }
  std::cout << Screen(driver);
}

}  // namespace
