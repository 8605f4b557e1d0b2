// A fresh game led through the tutorial as a player plays it: the opening's boss fights, its
// story and dialogue, the upgrades, taps and the auto-tap offer, then the level bar, the level-up
// and the tutorials of the next levels; restarts between the steps; the tutorial switched off by
// remote configuration.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/main_database.h"
#include "core/save_manager.h"
#include "engine/files.h"
#include "engine/ui/event_system.h"
#include "engine/ui/screen_readout.h"
#include "progression/game_tutorial_manager.h"
#include "progression/story_touch_popup_menu.h"
#include "room/game_room_manager.h"
#include "support/scenario_test.h"

namespace {

GameTutorialManager& Tutorial() { return *GameTutorialManager::Instance(); }

struct TutorialScenario : ScenarioTest {
  void SetUp() override {
    ScenarioTest::SetUp();
    withTutorial = true;
  }
  // The finished tutorials as the save file on disk holds them.
  std::vector<std::string> SavedFinished() const {
    const auto text = engine::files::ReadFile(engine::files::Join(dir, SaveManager::FileName));
    const nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    std::vector<std::string> names;
    if (doc.is_object() && doc.contains("FinishedNewTutorial"))
      for (const auto& name : doc["FinishedNewTutorial"]) names.push_back(name.get<std::string>());
    return names;
  }
  static bool InputOn() { return engine::EventSystem::current() != nullptr; }
  static std::string Now() {
    return std::string(ToString(Tutorial().CurrentTutorialName)) + " " + Tutorial().CurrentStepName();
  }
};

// The opening as the table lists it, each step shown with its text, each tutorial saved as it
// ends; input never stays off.
TEST_F(TutorialScenario, TheOpeningRunsInTheTablesOrderWithItsTextsAndSavesEachTutorial) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 2"});
  std::vector<std::string> seen;                 // "Prologue S2-1", in the order shown
  std::map<std::string, std::string> said;       // step -> the text the driver's `ui` showed
  std::vector<std::string> savedWhenFinished;    // the save file's list each time one more ends
  std::size_t finished = 0;
  double inputOff = 0, longestInputOff = 0;
  for (double t = 0; t < 240 && !State().IsTutorialAutoTapFinished(); t += 0.25) {
    if (Tutorial().IsNewTutorialPlaying && (seen.empty() || seen.back() != Now())) seen.push_back(Now());
    if (Tutorial().IsDialogueShowing()) {
      const std::string screen = Screen(driver);
      const auto at = screen.find(" says: ");
      if (at != std::string::npos) said[Tutorial().CurrentStepName()] = screen.substr(at + 7, screen.find('\n', at) - at - 7);
    }
    if (State().FinishedNewTutorial.size() > finished) {
      finished = State().FinishedNewTutorial.size();
      EXPECT_EQ(SavedFinished(), State().FinishedNewTutorial) << "saved as it ended";
    }
    inputOff = InputOn() ? 0 : inputOff + 0.25;
    longestInputOff = std::max(longestInputOff, inputOff);
    PlayTutorialStep(driver);
    Run(driver, {"wait 0.25"});
  }
  ASSERT_TRUE(State().IsTutorialAutoTapFinished()) << Screen(driver);
  EXPECT_LE(longestInputOff, GameTutorialManager::kInputLockBound);

  // Every step of the opening's tutorials, in the table's order.
  std::vector<std::string> expected;
  for (NewTutorialName name : {NewTutorialName::FirstBossTutorial, NewTutorialName::SecondBossTutorial, NewTutorialName::Prologue,
                               NewTutorialName::UpgradeTapTutorial, NewTutorialName::ManualSpeedUpTutorial,
                               NewTutorialName::AutoSpeedUpTutorial_2})
    for (const auto& step : MainDatabase::GetNewTutorialSystem(name)->GetAllStep())
      expected.push_back(std::string(ToString(name)) + " " + step->StepName);
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(said["S2-1"], "Coach: You lost your title, but not your fists.");
  EXPECT_EQ(said["S2-4"], "Coach: Let's start with the basics.");
  EXPECT_EQ(said["S0-4"], "Coach: He hits hard. Boosters can turn a fight around!");
  EXPECT_EQ(SavedFinished(), (std::vector<std::string>{"FirstBossTutorial", "SecondBossTutorial", "Prologue",
                                                       "UpgradeTapTutorial", "ManualSpeedUpTutorial", "AutoSpeedUpTutorial_2"}));
}

// A tap while the text is typed shows it whole; only the next tap goes on. A click elsewhere is
// refused and says which step blocks it.
TEST_F(TutorialScenario, TheDialogueCompletesOnTheFirstTapAndTheStepBlocksOtherControls) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 2"});
  for (double t = 0; t < 200 && !(Tutorial().IsDialogueShowing() && Tutorial().IsCurrentStep("S2-1")); t += 0.25) {
    PlayTutorialStep(driver);
    Run(driver, {"wait 0.25"});
  }
  ASSERT_TRUE(Tutorial().IsCurrentStep("S2-1"));
  Run(driver, {"wait 0.35"});  // the appear clip is over, the text is still being typed
  ASSERT_TRUE(Tutorial().ShownDialogue()->IsTyping());
  EXPECT_FALSE(driver.Execute("click BtnSettings", "script", 1));
  EXPECT_NE(err.str().find("the tutorial blocks BtnSettings: step S2-1 of Prologue waits for a tap on its dialogue"),
            std::string::npos) << err.str();
  Run(driver, {"tap"});
  EXPECT_TRUE(Tutorial().IsCurrentStep("S2-1"));
  EXPECT_NE(Screen(driver).find("TutorialDialogue/Conversion: You lost your title, but not your fists."), std::string::npos);
  Run(driver, {"tap", "wait 1"});
  EXPECT_TRUE(Tutorial().IsCurrentStep("S2-2"));
}

// Quitting and starting again after any of the opening's tutorials resumes at the next one: what
// was paid stays paid, nothing finished plays again, and input is on.
TEST_F(TutorialScenario, ARestartAfterEachTutorialResumesAtTheNextOne) {
  auto driver = std::make_unique<cavolta::Driver>(Options(), out, err);
  Start(*driver);
  Run(*driver, {"wait 2"});
  // A quit during the boss fights begins the opening again at the first fight.
  for (double t = 0; t < 60 && State().PassedTutorialBossesCount < 1; t += 0.25) {
    PlayTutorialStep(*driver);
    Run(*driver, {"wait 0.25"});
  }
  ASSERT_EQ(State().PassedTutorialBossesCount, 1);
  Run(*driver, {"quit", "start", "wait 3"});
  EXPECT_EQ(State().PassedTutorialBossesCount, 0);
  EXPECT_TRUE(State().FinishedNewTutorial.empty());

  std::size_t finished = 0;
  for (double t = 0; t < 400 && !State().IsTutorialFinished(NewTutorialName::LevelUpTutorial); t += 0.25) {
    PlayTutorialStep(*driver);
    Run(*driver, {"wait 0.25"});
    if (State().FinishedNewTutorial.size() == finished || !State().IsTutorialFinished(NewTutorialName::Prologue)) continue;
    finished = State().FinishedNewTutorial.size();
    const std::vector<std::string> before = State().FinishedNewTutorial;
    const int weight = State().GetTaskLevel("Weight"), power = State().GetTaskLevel("Power");
    const int tickets = State().GetUserProperty()->AdFreeTicket;
    const std::string last = before.back();
    Run(*driver, {"quit", "start", "wait 3"});
    SCOPED_TRACE("restarted after " + last);
    // With the level-up next, the level bar's hint plays again before it.
    std::vector<std::string> kept = before;
    if (last == ToString(NewTutorialName::LevelUpProgressTutorial)) kept.pop_back();
    EXPECT_EQ(State().FinishedNewTutorial, kept);
    EXPECT_EQ(State().GetTaskLevel("Weight"), weight);
    EXPECT_EQ(State().GetTaskLevel("Power"), power);
    EXPECT_LE(State().GetUserProperty()->AdFreeTicket, tickets);
    EXPECT_FALSE(State().IsTutorialFinished(Tutorial().CurrentTutorialName) && Tutorial().IsNewTutorialPlaying);
    Run(*driver, {"wait 6.5"});
    EXPECT_TRUE(InputOn()) << Now();
  }
  EXPECT_TRUE(State().IsTutorialFinished(NewTutorialName::LevelUpTutorial)) << Now() << Screen(*driver);
}

// The gold membership bought while the first boss fight's tutorial points at the tap area: its
// daily reward then covers that area at every start. After a quit and a start input is on, the
// player claims the reward and wins the fight the tutorial leads.
TEST_F(TutorialScenario, TheGoldMembershipBoughtInTheFirstBossFightLeavesItPlayableAfterARestart) {
  auto driver = std::make_unique<cavolta::Driver>(OnlineOptions(), out, err);
  Start(*driver);
  Run(*driver, {"wait 2"});
  for (double t = 0; t < 60 && !(Tutorial().IsCurrentStep("S0-2") && Tutorial().PointedObject()); t += 0.25)
    Run(*driver, {"wait 0.25"});
  ASSERT_TRUE(Tutorial().IsCurrentStep("S0-2")) << Now();
  Run(*driver, {"store buy IAP_GOLD_MEMBERSHIP", "wait 4"});
  ASSERT_TRUE(State().IsGoldMembershipSubscriptionPurchased);
  Run(*driver, {"quit", "start", "wait 3"});
  ASSERT_NE(Screen(*driver).find("GoldSubDailyRewardPopup(Clone)/ClaimGoldDailyReward"), std::string::npos);
  EXPECT_TRUE(InputOn()) << Now();
  Run(*driver, {"click ClaimGoldDailyReward"});
  for (double t = 0; t < 60 && State().PassedTutorialBossesCount < 1; t += 0.25) {
    PlayTutorialStep(*driver);
    Run(*driver, {"wait 0.25"});
  }
  EXPECT_EQ(State().PassedTutorialBossesCount, 1) << Now() << Screen(*driver);
  EXPECT_TRUE(InputOn()) << Now();
}

// Switched off by remote configuration, the tutorial never shows: no scripted fight, every
// control it gates is on screen, and so after a restart offline on the kept switches.
TEST_F(TutorialScenario, SwitchedOffRemotelyTheGameStartsWithoutItAndHidesNothing) {
  withTutorial = false;
  cavolta::Driver driver(OnlineOptions(), out, err);
  Start(driver);
  Run(driver, {"wait 3"});
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first start, online" : "restart, offline");
    EXPECT_FALSE(Tutorial().IsNewTutorialPlaying) << Now();
    EXPECT_FALSE(Tutorial().IsShowingTutorial());
    EXPECT_EQ(State().PassedTutorialBossesCount, 3);
    EXPECT_TRUE(State().IsTutorialAutoTapFinished());
    EXPECT_TRUE(InputOn());
    const std::string screen = Screen(driver);
    for (const char* control : {"EconomyPanel/Weight/None", "EconomyPanel/Power/None", "TopBar/UserProgress/ProgressBar",
                                "Footer/BtnEquipment"})
      EXPECT_NE(screen.find(control), std::string::npos) << control << "\n" << screen;
    EXPECT_NE(engine::GameObject::Find("TapZone"), nullptr);
    Run(driver, {"tap 3", "click Weight/None"});
    if (run == 0) Run(driver, {"quit", "network off", "start", "wait 3"});
  }
}

// Fifteen minutes of play from a fresh game, as a player plays it: the tutorial leads every step
// to its end, none stays on screen for long, and input is on at the end.
TEST_F(TutorialScenario, TheFirstFifteenMinutesFollowTheTutorialWithNoStuckStep) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 2"});
  std::string current;
  double onStep = 0, longest = 0;
  std::string longestStep;
  bool upgradeWeight = true;
  for (double t = 0; t < 15 * 60; t += 0.25) {
    const std::string now = Tutorial().IsNewTutorialPlaying ? Now() : "";
    onStep = now == current ? onStep + 0.25 : 0;
    current = now;
    if (!now.empty() && onStep > longest) {
      longest = onStep;
      longestStep = now;
    }
    if (!PlayTutorialStep(driver) && !Tutorial().IsNewTutorialPlaying && State().IsTutorialAutoTapFinished()) {
      // Between tutorials the player levels up, claims, upgrades and taps.
      if (!(engine::ScreenReadout::FindButton("BtnLevelUp") && Try(driver, "click BtnLevelUp")) &&
          !(engine::ScreenReadout::FindButton("Claim") && Try(driver, "click Claim")) &&
          !(engine::ScreenReadout::FindButton("newItemPopup(Clone)/OK") && Try(driver, "click newItemPopup(Clone)/OK"))) {
        Try(driver, upgradeWeight ? "click Weight/None" : "click Power/None");
        upgradeWeight = !upgradeWeight;
        Try(driver, "tap");
      }
    }
    Run(driver, {"wait 0.25"});
  }
  EXPECT_GE(State().Progress, 3);
  for (NewTutorialName name : {NewTutorialName::LevelUpProgressTutorial, NewTutorialName::LevelUpTutorial,
                               NewTutorialName::InstanceMoneyTutorial, NewTutorialName::EconomyHoldingTutorial})
    EXPECT_TRUE(State().IsTutorialFinished(name)) << ToString(name);
  // A step that waits for the player ends within its bounds (the target wait, the 8 s timer).
  EXPECT_LE(longest, 60) << longestStep;
  EXPECT_TRUE(InputOn());
}

}  // namespace
