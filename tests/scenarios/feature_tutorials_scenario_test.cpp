// The tutorials of the later features as a player meets them through the driver: the equipment
// tutorial at level 3 (the tab, the free item and its gym bag, select, the free upgrade, equip,
// back home) and the dress-up tutorial at level 11 (the room's card, the welcome, the catalogue,
// the look and its purchase, back to the gym). Each step shows its text and points at the control
// the table names; a quit and start between the steps goes on at the next one without paying a
// step twice; no step is stuck and input is never left off.
//
// Level 3 is played to. Level 10 with the tutorials before the dress-up room finished is written
// into the player state (a test-only shortcut for an hour of play); the level-up to 11 is played.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/equipment_database.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "core/submain_database.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/screen_readout.h"
#include "engine/ui/text.h"
#include "fights/game_mini_manager.h"
#include "progression/equipment_manager.h"
#include "progression/game_tutorial_manager.h"
#include "progression/story_touch_popup_menu.h"
#include "room/exercise.h"
#include "room/game_room_manager.h"
#include "support/scenario_test.h"

namespace {

GameTutorialManager& Tutorial() { return *GameTutorialManager::Instance(); }

struct FeatureTutorialScenario : ScenarioTest {
  void SetUp() override {
    ScenarioTest::SetUp();
    withTutorial = true;
  }
  void TearDown() override {
    if (driver) driver->Quit();
    driver.reset();
    ScenarioTest::TearDown();
  }
  void Boot(const cavolta::DriverOptions& options) {
    driver = std::make_unique<cavolta::Driver>(options, out, err);
    Start(*driver);
    if (HasFatalFailure()) return;
    Run("wait 3");
  }
  void Run(const std::string& line) { ScenarioTest::Run(*driver, {line}); }
  void Restart(const char* wait = "wait 3") { ScenarioTest::Run(*driver, {"quit", "start", wait}); }
  bool Visible(const char* button) const { return engine::ScreenReadout::FindButton(button) != nullptr; }
  static bool InputOn() { return engine::EventSystem::current() != nullptr; }
  static std::string Now() { return Tutorial().CurrentStepName(); }

  // The player's move when no tutorial step asks for one: the popups a level-up, a gym bag and
  // the room open are answered; otherwise the boxer trains.
  bool AnswerScreen() {
    for (const char* button : {"OpenBag", "BtnContinue", "LevelUpPopup(Clone)/Claim", "newItemPopup(Clone)/OK",
                               "SubmainLevelUpOK", "CloseLeaderBoard", "winPopup(Clone)/Claim"})
      if (Visible(button) && Try(*driver, std::string("click ") + button)) {
        answered.push_back(Now() + " " + button);
        return true;
      }
    return false;
  }
  // Plays on, a quarter second a move, until `done` or `seconds` of play: the tutorial's steps
  // as the player follows them, and between them what a player does. Records every step shown
  // (with its text or its target) and the longest stretch of input off.
  bool PlayUntil(const std::function<bool()>& done, double seconds, bool train = false) {
    for (double t = 0; t < seconds; t += 0.25) {
      if (done()) return true;
      Record();
      if (!PlayTutorialStep(*driver) && !AnswerScreen() && train && !Tutorial().IsNewTutorialPlaying) {
        if (!(Visible("BtnLevelUp") && Try(*driver, "click BtnLevelUp"))) {
          Try(*driver, upgradeWeight ? "click Weight/None" : "click Power/None");
          upgradeWeight = !upgradeWeight;
          Try(*driver, "tap");
        }
      }
      inputOff = InputOn() ? 0 : inputOff + 0.25;
      longestInputOff = std::max(longestInputOff, inputOff);
      Run("wait 0.25");
      if (HasFatalFailure()) return false;
    }
    return done();
  }
  // Plays `name` to `done`, quitting and starting again once after each of its steps: `check`
  // runs after every start.
  bool PlayQuittingAfterEachStep(NewTutorialName name, const std::function<bool()>& done, const char* wait,
                                 const std::function<void()>& check, double seconds) {
    std::string last = Now();
    std::set<std::string> quitAfter;
    return PlayUntil(
        [&] {
          if (done()) return true;
          if (!Tutorial().IsPlayingTutorial(name) || Now() == last) return false;
          const std::string finished = last;
          last = Now();
          if (!quitAfter.insert(finished).second) return false;
          SCOPED_TRACE("quit after " + finished);
          Restart(wait);
          check();
          last = Now();
          return done();
        },
        seconds);
  }
  // The step on screen as the driver's `ui` tells it: "says: NAME: TEXT" or "points at PATH (...)".
  void Record() {
    if (!Tutorial().IsNewTutorialPlaying || !(Tutorial().IsDialogueShowing() || Tutorial().PointedObject())) return;
    const std::string step = std::string(ToString(Tutorial().CurrentTutorialName)) + " " + Now();
    if (shown.count(step)) return;
    const std::string screen = Screen(*driver);
    const auto at = screen.find("== Tutorial\n");
    if (at == std::string::npos) return;
    const std::string line = screen.substr(at + 12, screen.find('\n', at + 12) - at - 12);
    const auto says = line.find(" says: "), points = line.find(" points at ");
    if (says != std::string::npos) {
      shown[step] = said[step] = line.substr(says + 7);
      box[step] = Tutorial().ShownDialogue()->gameObject().name();
    }
    else if (points != std::string::npos) {
      shown[step] = line.substr(points + 11);
      const engine::Text* hint = engine::ScreenReadout::FindText("TutorialOverlay/Hint");
      said[step] = hint ? hint->text : "(no hint)";
    } else {
      return;
    }
    order.push_back(step);
    loading[step] = GameMiniManager::SceneLoadingNow();
  }
  // What the table lists for one tutorial: "Name Step" in order, and each step's text.
  static std::vector<std::string> TableSteps(NewTutorialName name) {
    std::vector<std::string> steps;
    for (const auto& step : MainDatabase::GetNewTutorialSystem(name)->GetAllStep())
      steps.push_back(std::string(ToString(name)) + " " + step->StepName);
    return steps;
  }
  std::vector<std::string> Shown(NewTutorialName name) const {
    std::vector<std::string> steps;
    for (const std::string& step : order)
      if (step.rfind(std::string(ToString(name)) + " ", 0) == 0) steps.push_back(step);
    return steps;
  }
  // Every step shown said what the table gives it: a dialogue its speaker and text, a pointer its hint.
  void ExpectTheTablesTexts(NewTutorialName name) {
    for (const auto& step : MainDatabase::GetNewTutorialSystem(name)->GetAllStep()) {
      const std::string key = std::string(ToString(name)) + " " + step->StepName;
      if (!said.count(key)) continue;
      EXPECT_EQ(said[key], step->IsDialogStep() ? step->Name + ": " + step->Conversion : step->Conversion) << key;
    }
  }
  // The pointer step points at the control the table names (the lifted control is shown at its
  // own path under the overlay; the table's path is given in brackets).
  void ExpectPointsAtTable(NewTutorialName name) const {
    for (const auto& step : MainDatabase::GetNewTutorialSystem(name)->GetAllStep()) {
      const auto it = shown.find(std::string(ToString(name)) + " " + step->StepName);
      if (it == shown.end() || step->IsDialogStep()) continue;
      EXPECT_NE(it->second.find("(" + step->Tutorial + ")"), std::string::npos) << step->StepName << ": " << it->second;
      EXPECT_EQ(it->second.find("Canvas/TutorialOverlay/Target/"), 0u) << step->StepName << " lifted: " << it->second;
    }
  }

  std::unique_ptr<cavolta::Driver> driver;
  std::vector<std::string> order;            // "EquipmentTutorial S10-1", as shown
  std::map<std::string, std::string> shown;  // step -> what it said or pointed at
  std::map<std::string, std::string> said;   // step -> its dialogue ("NAME: TEXT") or its pointer's hint
  std::map<std::string, std::string> box;    // dialogue step -> the box it showed in
  std::map<std::string, bool> loading;       // step -> a minigame scene was loading when it showed
  std::vector<std::string> answered;         // "S10-3 OpenBag": a popup answered while that step waited
  double inputOff = 0, longestInputOff = 0;
  bool upgradeWeight = true;
};

// ---- Equipment, level 3 -----------------------------------------------------------------------

struct EquipmentTutorialScenario : FeatureTutorialScenario {
  // A fresh game played through the opening and on to level 3, where the tutorial starts.
  void PlayToEquipment() {
    Boot(Options());
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PlayTutorialOpening(*driver)) << Screen(*driver);
    ASSERT_TRUE(PlayUntil([] { return Tutorial().IsPlayingTutorial(NewTutorialName::EquipmentTutorial); }, 30 * 60, true))
        << "level " << State().Progress << ", " << ToString(Tutorial().CurrentTutorialName) << " " << Now();
    gem = State().GetCoin();
  }
  static int FreeItem() { return EquipmentManager::Instance()->First_unlock_item(); }
  static bool EquipmentDone() {
    return State().IsTutorialFinished(NewTutorialName::EquipmentTutorial) && !Tutorial().IsNewTutorialPlaying;
  }
  void ExpectFreeItemGrantedOnceUpgradedOnceAndWorn() {
    const EquipmentItemProperty* item = State().GetEquipmentItem(FreeItem());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->CurrentLevel, 2);
    EXPECT_EQ(State().CurrentEquipItem, EquipmentDatabase::GetEquipmentItem(FreeItem())->Thumbnail);
    EXPECT_EQ(State().GetCoin(), gem) << "the free unlock and the free upgrade cost nothing";
    EXPECT_EQ(State().EquipmentItemBuy, 1);
  }
  int gem = 0;
};

TEST_F(EquipmentTutorialScenario, TheStepsRunInTheTablesOrderOnTheScreensControlsAndEndAtHome) {
  PlayToEquipment();
  if (HasFatalFailure()) return;
  const auto owned = State().EquipmentItems.size();
  ASSERT_TRUE(PlayUntil(EquipmentDone, 120)) << Now() << "\n" << Screen(*driver);
  EXPECT_EQ(Shown(NewTutorialName::EquipmentTutorial), TableSteps(NewTutorialName::EquipmentTutorial));
  ExpectTheTablesTexts(NewTutorialName::EquipmentTutorial);
  ExpectPointsAtTable(NewTutorialName::EquipmentTutorial);
  EXPECT_EQ(shown["EquipmentTutorial S10-3"].find("Canvas/TutorialOverlay/Target/EquipmentItem_" + std::to_string(FreeItem())), 0u)
      << shown["EquipmentTutorial S10-3"];
  // The free item's gym bag opened over the screen: the cell was pointed at once the player had
  // opened it and taken the card.
  EXPECT_NE(std::find(answered.begin(), answered.end(), "S10-3 OpenBag"), answered.end());
  EXPECT_NE(std::find(answered.begin(), answered.end(), "S10-3 BtnContinue"), answered.end());
  EXPECT_EQ(State().EquipmentItems.size(), owned + 1);
  ExpectFreeItemGrantedOnceUpgradedOnceAndWorn();
  // The last step leads home; the screen takes taps again.
  EXPECT_EQ(Tutorial().CurrentTutorialStep->StepName, "S10-6");
  EXPECT_TRUE(Visible("BtnEquipment")) << Screen(*driver);
  EXPECT_LE(longestInputOff, GameTutorialManager::kInputLockBound);
  EXPECT_TRUE(InputOn());
}

TEST_F(EquipmentTutorialScenario, AQuitAndStartAfterEachStepGoesOnAtTheNextWithoutPayingAStepTwice) {
  PlayToEquipment();
  if (HasFatalFailure()) return;
  const auto owned = State().EquipmentItems.size();
  ASSERT_TRUE(PlayQuittingAfterEachStep(NewTutorialName::EquipmentTutorial, EquipmentDone, "wait 3",
                                        [&] { EXPECT_LE(State().EquipmentItems.size(), owned + 1); }, 240))
      << Now() << "\n" << Screen(*driver);
  EXPECT_EQ(State().EquipmentItems.size(), owned + 1);
  ExpectFreeItemGrantedOnceUpgradedOnceAndWorn();
  EXPECT_LE(longestInputOff, GameTutorialManager::kInputLockBound);
  Restart();
  EXPECT_FALSE(Tutorial().IsNewTutorialPlaying) << Now();
  EXPECT_TRUE(InputOn());
}

// ---- Dress-up room, level 11 -------------------------------------------------------------------

struct SubmainTutorialScenario : FeatureTutorialScenario {
  // After the opening, a player at level 10 with the tutorials before the room's finished (and
  // diamonds bought in the store when `diamonds`) levels up to 11: its story, then the room's
  // tutorial.
  void PlayToSubmain(bool diamonds) {
    Boot(OnlineOptions("{}"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PlayTutorialOpening(*driver)) << Screen(*driver);
    for (int t = static_cast<int>(NewTutorialName::LevelUpProgressTutorial); t <= static_cast<int>(NewTutorialName::BattlePassTutorial);
         ++t)
      State().SaveTutorialProgress(static_cast<NewTutorialName>(t));
    State().Progress = 10;
    if (const auto row = MainDatabase::GetLevelInfo(State().CurrentCustomer(), 0, 10)) State().Map = row->Map;
    Restart("wait 8");
    if (diamonds) {
      Run("store buy IAP_COIN_PACK_1");
      Run("wait 2");
    }
    gem = State().GetCoin();
    ASSERT_FALSE(Tutorial().IsNewTutorialPlaying) << Now();
    if (const auto row = MainDatabase::GetLevelInfo(State().CurrentCustomer(), State().Map, State().Progress))
      State().MoneyEarned = row->Target;
    Run("frames 2");
    Run("click BtnLevelUp");
    ASSERT_TRUE(PlayUntil([] { return Tutorial().IsPlayingTutorial(NewTutorialName::SubmainTutorial); }, 180))
        << "level " << State().Progress << "\n" << Screen(*driver);
    EXPECT_EQ(State().Progress, 11);
  }
  static bool SubmainDone() {
    return State().IsTutorialFinished(NewTutorialName::SubmainTutorial) && !Tutorial().IsNewTutorialPlaying;
  }
  static bool RoomOpen() { return engine::Engine::Current().scenes().GetSceneByName("Room_00") != nullptr; }
  static int Price() { return SubmainDatabase::GetItem(12)->Price; }
  void ExpectBackInTheGym() {
    EXPECT_FALSE(RoomOpen());
    EXPECT_EQ(GameRoomManager::Instance()->CurrentExercise(), Exercise::Training);
    EXPECT_TRUE(State().IsAllNewTutorialFinish());
    EXPECT_LE(longestInputOff, GameTutorialManager::kInputLockBound);
    EXPECT_TRUE(InputOn());
  }
  int gem = 0;
};

TEST_F(SubmainTutorialScenario, TheRoomsStepsRunInTheTablesOrderWithTheirTextsAndTheLookIsBoughtOnce) {
  PlayToSubmain(true);
  if (HasFatalFailure()) return;
  ASSERT_GE(gem, Price());
  ASSERT_TRUE(PlayUntil(SubmainDone, 180)) << Now() << "\n" << Screen(*driver);
  EXPECT_EQ(Shown(NewTutorialName::SubmainTutorial), TableSteps(NewTutorialName::SubmainTutorial));
  EXPECT_EQ(shown["SubmainTutorial S13-2"], "Stylist: Welcome home! Let's get you ready for the cameras.");
  EXPECT_EQ(box["SubmainTutorial S13-2"], "TutorialDialogueSubmain");
  EXPECT_FALSE(loading["SubmainTutorial S13-2"]) << "the welcome waits for the room's scene";
  ExpectTheTablesTexts(NewTutorialName::SubmainTutorial);
  ExpectPointsAtTable(NewTutorialName::SubmainTutorial);
  // The tile's first tap previewed the look, the second bought it: paid once, owned and worn.
  EXPECT_TRUE(State().Submain.IsPurchased(12));
  EXPECT_EQ(State().GetCoin(), gem - Price());
  // The room's level-up that the purchase brought was answered before the picker's yes was
  // pointed at.
  EXPECT_NE(std::find(answered.begin(), answered.end(), "S13-6 SubmainLevelUpOK"), answered.end()) << answered.size();
  ExpectBackInTheGym();
}

TEST_F(SubmainTutorialScenario, AQuitAndStartAfterEachStepGoesOnAtTheNextAndTheLookIsPaidOnce) {
  PlayToSubmain(true);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(PlayQuittingAfterEachStep(NewTutorialName::SubmainTutorial, SubmainDone, "wait 8",
                                        [&] {
                                          EXPECT_FALSE(RoomOpen());
                                          EXPECT_GE(State().GetCoin(), gem - Price());
                                        },
                                        400))
      << Now() << "\n" << Screen(*driver);
  EXPECT_TRUE(State().Submain.IsPurchased(12));
  EXPECT_EQ(State().GetCoin(), gem - Price());
  ExpectBackInTheGym();
  Restart("wait 8");
  EXPECT_FALSE(Tutorial().IsNewTutorialPlaying) << Now();
}

// Short of the look's price, the tile's second tap buys nothing: the tutorial goes on to its end
// all the same and nothing is paid.
TEST_F(SubmainTutorialScenario, ShortOfDiamondsTheTutorialGoesOnWithoutThePurchase) {
  PlayToSubmain(false);
  if (HasFatalFailure()) return;
  ASSERT_LT(gem, Price());
  ASSERT_TRUE(PlayUntil(SubmainDone, 180)) << Now() << "\n" << Screen(*driver);
  EXPECT_EQ(Shown(NewTutorialName::SubmainTutorial), TableSteps(NewTutorialName::SubmainTutorial));
  EXPECT_FALSE(State().Submain.IsPurchased(12));
  EXPECT_EQ(State().GetCoin(), gem);
  ExpectBackInTheGym();
}

}  // namespace
