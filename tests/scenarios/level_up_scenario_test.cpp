// A fresh game levelled through the driver from level 1 to past the first map change: the
// level-up popup and its reward, the body transformation, the story cutscene and the room swap;
// quitting and starting again between the steps loses nothing and leaves no level-up running.
// Experience is filled through the player state (a test-only shortcut for minutes of play).
#include <gtest/gtest.h>

#include "core/currency.h"
#include "engine/ui/screen_readout.h"
#include "room/character_face_handler.h"
#include "room/character_manager.h"
#include "room/cutscene_manager.h"
#include "room/pet_patrol_handler.h"
#include "room/level_up_fixture.h"

namespace {

struct LevelUpScenario : LevelUpFixture {
  struct Seen {
    std::string rewardText;
    double expectedReward = 0;
    bool story = false;
    bool levelUpShownInFlow = false;  // the "LEVEL UP" button was on screen while the flow ran
    int continues = 0;                // story frames continued with a click
  };

  // The avatar's form, read from its face material ("Form_2_Face").
  static std::string AvatarForm() {
    CharacterManager* character = CharacterManager::Instance();
    engine::GameObject* body = character ? character->focusingData.character.Get() : nullptr;
    engine::Transform* avatar = body ? body->transform().Find("Avatar") : nullptr;
    auto* face = avatar ? avatar->gameObject().GetComponent<CharacterFaceHandler>() : nullptr;
    if (!face || !face->faceRenderer || !face->faceRenderer->sharedMaterial()) return "";
    const std::string name = face->faceRenderer->sharedMaterial()->name;
    return name.substr(0, name.rfind("_Face"));
  }

  // Continues an open story with its button, as a player would; true when it clicked.
  bool ContinueStory() {
    CutsceneManager* cutscenes = CutsceneManager::Instance();
    if (!cutscenes || !cutscenes->HasOpenCutScene || !engine::ScreenReadout::FindButton("ContinueButton")) return false;
    Run("click ContinueButton");
    return true;
  }

  // One level-up through the level-up button and the popups' buttons; with `clickStories`,
  // story frames are continued by click instead of waiting for them to go on by themselves.
  Seen PlayLevelUp(bool clickStories = false) {
    Seen seen;
    // A cutscene the checks of the last level-up opened ends first.
    for (int i = 0; i < 80 && CutsceneManager::Instance() && CutsceneManager::Instance()->HasOpenCutScene; ++i) {
      if (clickStories && ContinueStory()) ++seen.continues;
      Run("wait 0.25");
    }
    const int level = State().Progress;
    FillBar();
    Run("frames 2");
    const int reward = Row(State().Progress)->Reward;
    const int callbacks = Room()->levelUpCallbacks;
    Run("click BtnLevelUp");
    EXPECT_TRUE(Room()->IsLevelUpInProgress());
    for (int step = 0; step < 400; ++step) {
      if (Room()->IsLevelUpInProgress() && engine::ScreenReadout::FindButton("BtnLevelUp")) seen.levelUpShownInFlow = true;
      // A fight gate is fought at the centre of the timing window.
      if (FightStep()) continue;
      if (clickStories && ContinueStory()) ++seen.continues;
      if (LevelUpPopupMenu* popup = ActivePopup<LevelUpPopupMenu>();
          popup && popup->goContinue && popup->goContinue->activeInHierarchy()) {
        seen.rewardText = popup->m_rewardValue->text;
        seen.expectedReward = State().TotalMoneyPerSecond() * reward;
        Run("click Claim");
      }
      if (NewItemPopupMenu* popup = ActivePopup<NewItemPopupMenu>(); popup && popup->TimeRemaining() <= 0) Run("click OK");
      // The level-up's own story plays before the level rises.
      if (CutsceneManager* cutscenes = CutsceneManager::Instance();
          cutscenes && cutscenes->HasOpenCutScene && State().Progress == level)
        seen.story = true;
      if (Room()->levelUpCallbacks > callbacks && !Room()->IsLevelUpInProgress() && !ActivePopup<NewItemPopupMenu>())
        break;
      Run("wait 0.25");
    }
    EXPECT_GT(Room()->levelUpCallbacks, callbacks) << Screen();
    EXPECT_FALSE(Room()->IsLevelUpInProgress());
    return seen;
  }

  void Restart() {
    Run("quit");
    Run("start");
    Run("wait 3");
    ASSERT_TRUE(Room()->IsRoomSceneLoaded());
  }
};

TEST_F(LevelUpScenario, FromLevelOneToPastTheFirstMapChangeWithRestartsBetweenTheSteps) {
  ASSERT_EQ(State().Progress, 1);
  ASSERT_EQ(Room()->SceneLoaded(), "C1");
  std::string formBefore;
  while (State().Progress < 21) {
    const int level = State().Progress;
    if (level == 4) formBefore = AvatarForm();
    const Seen seen = PlayLevelUp();
    ASSERT_EQ(State().Progress, level + 1) << "level-up from " << level << "\n" << Screen();
    EXPECT_EQ(seen.rewardText, Currency::KiloFormat(seen.expectedReward)) << "reward of level " << level;
    EXPECT_EQ(seen.story, GameRoomManager::GetLevelUpStory(level).has_value()) << "story after level " << level;
    EXPECT_FALSE(seen.levelUpShownInFlow) << "level " << level;
    if (level == 4) {
      // Level 4 carries the first body transformation: the next form replaces the avatar.
      EXPECT_NE(AvatarForm(), formBefore);
      EXPECT_EQ(AvatarForm(), Row(5)->TransformationPart(1));
    }
    if (level == 20) {
      EXPECT_EQ(State().Map, 2);
      EXPECT_EQ(Room()->SceneLoaded(), "C2");
    } else {
      EXPECT_EQ(Room()->SceneLoaded(), "C1");
    }
    // A restart after every few levels resumes where the game was.
    if (level % 4 == 0 || level == 20) {
      const int progress = State().Progress;
      const int map = State().Map;
      const double earned = State().MoneyEarned;
      Restart();
      EXPECT_EQ(State().Progress, progress);
      EXPECT_EQ(State().Map, map);
      EXPECT_GE(State().MoneyEarned, earned);
      EXPECT_FALSE(Room()->IsLevelUpInProgress());
      EXPECT_EQ(Room()->SceneLoaded(), "C" + std::to_string(map));
    }
  }
}

// The room's character holds its tool: every tool object exists, under the mapped character.
::testing::AssertionResult HoldsTools() {
  CharacterManager* character = CharacterManager::Instance();
  engine::GameObject* body = character ? character->focusingData.character.Get() : nullptr;
  if (!body) return ::testing::AssertionFailure() << "no character";
  if (character->_accessories.empty()) return ::testing::AssertionFailure() << "no tool";
  for (const auto& tool : character->_accessories) {
    if (!tool) return ::testing::AssertionFailure() << "a tool is gone";
    const engine::Transform* t = &tool->transform();
    while (t && t != &body->transform()) t = t->parent();
    if (!t) return ::testing::AssertionFailure() << tool->Path() << " is not held by " << body->Path();
  }
  if (!character->focusingData.characterAvatarAnimator) return ::testing::AssertionFailure() << "no avatar animator";
  return ::testing::AssertionSuccess();
}

TEST_F(LevelUpScenario, AFreshGamePlayedPastTheFirstMapChangeWithoutARestart) {
  int continues = 0;
  bool checkedForm = false;
  while (State().Progress < 40 && !checkedForm) {
    const int level = State().Progress;
    const Seen seen = PlayLevelUp(/*clickStories=*/true);
    ASSERT_EQ(State().Progress, level + 1) << "level-up from " << level << "\n" << Screen();
    EXPECT_FALSE(seen.levelUpShownInFlow) << "level " << level;
    continues += seen.continues;
    EXPECT_TRUE(HoldsTools()) << "after level " << level << " on " << Room()->SceneLoaded();
    if (State().Progress == 6) {
      // From the sixth level on, the strip shows the next five levels.
      const std::string screen = Screen();
      EXPECT_NE(screen.find("MapStrip/Content/6/Level: 6"), std::string::npos) << screen;
      EXPECT_EQ(screen.find("MapStrip/Content/1/Level"), std::string::npos) << screen;
    }
    if (level > 20 && !Row(level)->TransformationPart(0).empty()) {
      // The first transformation on the new map shows the next form.
      EXPECT_EQ(AvatarForm(), Row(level + 1)->TransformationPart(1)) << "level " << level;
      checkedForm = true;
    }
  }
  EXPECT_EQ(Room()->SceneLoaded(), "C2");
  EXPECT_TRUE(checkedForm);
  EXPECT_GT(continues, 0) << "no story was continued by click";
}

TEST_F(LevelUpScenario, TheRewardPopupHasItsTitleAndItsStatsCountUp) {
  FillBar();
  Run("frames 2");
  Run("click BtnLevelUp");
  LevelUpPopupMenu* popup = nullptr;
  for (int i = 0; i < 40 && !(popup = ActivePopup<LevelUpPopupMenu>()); ++i) Run("wait 0.25");
  ASSERT_NE(popup, nullptr) << Screen();
  EXPECT_NE(Screen().find("LevelUpPopup(Clone)/Title: LEVEL UP!"), std::string::npos) << Screen();
  // The damage row shows the old value with its "+", then counts up to the new one.
  std::vector<std::string> seen;
  for (int i = 0; i < 300 && popup->dmgUpdate->addText->gameObject().activeSelf(); ++i) {
    const std::string value = popup->dmgUpdate->currentText->text;
    if (seen.empty() || seen.back() != value) seen.push_back(value);
    Run("frames 1");
  }
  EXPECT_FALSE(popup->dmgUpdate->addText->gameObject().activeSelf()) << "the count never ended";
  EXPECT_GE(seen.size(), 3u) << "no value between the old and the new one";
}

TEST_F(LevelUpScenario, AProfileResetShowsTheFreshGameAtOnce) {
  for (int i = 0; i < 2; ++i) PlayLevelUp();
  ASSERT_EQ(State().Progress, 3);
  Run("tap 20");
  Run("click BtnSettings");
  Run("wait 1");
  Run("click ResetProfile");
  Run("wait 1");
  EXPECT_EQ(State().Progress, 1);
  const std::string screen = Screen();
  EXPECT_NE(screen.find("TopBar/CharMain/Level: 1\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("MapStrip/Content/1/Level: 1"), std::string::npos) << screen;
  EXPECT_NE(screen.find("ProgressPercent: 0%"), std::string::npos) << screen;
  EXPECT_NE(screen.find("EconomyPanel/Power/Level: Level 1 (0/10)"), std::string::npos) << screen;
}

TEST_F(LevelUpScenario, QuittingWhileTheRewardPopupIsOpenKeepsTheLevelAndTheFullBar) {
  FillBar();
  Run("frames 2");
  Run("click BtnLevelUp");
  Run("wait 4");
  ASSERT_NE(ActivePopup<LevelUpPopupMenu>(), nullptr) << Screen();
  Restart();
  EXPECT_EQ(State().Progress, 1);
  EXPECT_FALSE(Room()->IsLevelUpInProgress());
  EXPECT_GE(Room()->GetProgressValue(), 1.0f);
  const Seen seen = PlayLevelUp();
  EXPECT_EQ(State().Progress, 2);
  EXPECT_FALSE(seen.rewardText.empty());
}

TEST_F(LevelUpScenario, QuittingDuringTheMapChangeStartsOnTheNewMap) {
  SetLevel(20);
  FillBar();
  Run("frames 2");
  Run("click BtnLevelUp");
  for (int i = 0; i < 400 && State().Progress == 20; ++i) {
    if (FightStep()) continue;
    if (LevelUpPopupMenu* popup = ActivePopup<LevelUpPopupMenu>(); popup && popup->goContinue->activeInHierarchy())
      Run("click Claim");
    Run("wait 0.25");
  }
  ASSERT_EQ(State().Progress, 21);
  ASSERT_TRUE(Room()->IsLevelUpInProgress()) << "the map change is still playing";
  Restart();
  EXPECT_EQ(State().Progress, 21);
  EXPECT_EQ(State().Map, 2);
  EXPECT_EQ(Room()->SceneLoaded(), "C2");
  EXPECT_FALSE(Room()->IsLevelUpInProgress());
  const Seen seen = PlayLevelUp();
  EXPECT_EQ(State().Progress, 22);
  (void)seen;
}

// The cat keeps the boxer company while he trains: the level-up and the practice fight it asks
// for at level 3 send it out of the room, and it comes back when training does.
TEST_F(LevelUpScenario, TheCatLeavesTheRoomForALevelUpAndItsFightAndComesBack) {
  SetLevel(3);
  ASSERT_TRUE(Row(3)->Minigame && Row(3)->Minigame->Name == "Punch");
  Run("quit");
  Boot();
  PetPatrolHandler* pet = Room()->PetPatrolHandler();
  ASSERT_NE(pet, nullptr);
  const auto catInTheRoom = [pet] { return pet->gameObject().activeInHierarchy(); };
  EXPECT_TRUE(catInTheRoom());
  FillBar();
  Run("frames 2");
  callbacks_ = Room()->levelUpCallbacks;
  Run("click BtnLevelUp");
  Run("frames 2");
  EXPECT_FALSE(catInTheRoom()) << "away for the level-up";
  bool fought = false, catInTheFight = false;
  for (int i = 0; i < 400 && !(Room()->levelUpCallbacks > callbacks_ && !Room()->IsLevelUpInProgress()); ++i) {
    if (RunningFight()) {
      fought = true;
      catInTheFight |= catInTheRoom();
    }
    FightStep();
    if (LevelUpPopupMenu* popup = ActivePopup<LevelUpPopupMenu>(); popup && popup->goContinue && popup->goContinue->activeInHierarchy())
      popup->OnOK();
    if (NewItemPopupMenu* popup = ActivePopup<NewItemPopupMenu>()) popup->OnOK();
    Run("wait 0.25");
  }
  ASSERT_EQ(State().Progress, 4);
  EXPECT_TRUE(fought);
  EXPECT_FALSE(catInTheFight);
  for (int i = 0; i < 40 && !(Room()->CurrentExercise() == Exercise::Training && !Room()->IsLevelUpInProgress()); ++i)
    Run("wait 0.25");
  Run("frames 2");
  EXPECT_TRUE(catInTheRoom()) << "back with the training";
}

}  // namespace
