// The level-up flow on the whole game: each path, the failures included, ends the flow and
// clears the level-up flag; the map change swaps the room scene.
#include <gtest/gtest.h>

#include "ads/game_ads_manager.h"
#include "sdk/local_ad_slot.h"
#include "room/cutscene_type.h"
#include "fights/game_mini_manager.h"
#include "level_up_fixture.h"
#include "room/cutscene_manager.h"
#include "room/head_menu.h"
#include "support/error_line_guard.h"

namespace {

// The inherited start is offline, so a test that needs an ad calls ReadyInterstitial first.
struct LevelUpFlowTest : LevelUpFixture {
  // Online, with an interstitial loaded and the pauses after the last ads over.
  void ReadyInterstitial() {
    Run("network on");
    // Gives the ads time to come online and load an interstitial before AllowISToShow is asked.
    Run("wait 4");
    GameAdsManager* ads = GameAdsManager::Instance();
    ads->ISRemaining_New = ads->ISRWRemaining_New = 0;  // instead of half a minute of play
    ASSERT_TRUE(ads->AllowISToShow()) << ads->DescribeState();
  }
};

TEST_F(LevelUpFlowTest, APlainLevelUpShowsThePopupPaysTheRewardAndEnds) {
  // The income is read before the level rises, because the popup's reward and the bar's new start
  // are both computed from it.
  const double income = State().TotalMoneyPerSecond();
  const int reward = Row(1)->Reward;
  int finished = 0;
  Room()->LevelUpFinished.Add([&finished] { ++finished; });
  FillBar();
  driver_->RunFrames(2);
  Room()->LevelUp(nullptr);
  ASSERT_TRUE(Room()->IsLevelUpInProgress());
  Room()->LevelUp(nullptr);  // a second tap while it runs starts nothing
  // Three seconds at 60 frames per second, plus a margin of ten frames.
  driver_->RunFrames(60 * 3 + 10);
  LevelUpPopupMenu* popup = ActivePopup<LevelUpPopupMenu>();
  ASSERT_NE(popup, nullptr) << Screen();
  EXPECT_DOUBLE_EQ(popup->RewardValue, income * reward);
  const double money = State().GetMoney();
  // FinishFlow ends only once the room's counter has passed this value, so it has to be taken
  // before the flow completes.
  callbacks_ = Room()->levelUpCallbacks;
  ASSERT_TRUE(FinishFlow());
  EXPECT_EQ(State().Progress, 2);
  // LevelUp was called twice, yet the finish is reported once.
  EXPECT_EQ(finished, 1);
  EXPECT_GE(State().GetMoney(), money + income * reward);
  // The bar starts at income x the completed level's reward (plus the cycles paid since), not at 0.
  EXPECT_GE(State().MoneyEarned, income * reward);
  // The upper bound leaves room for five seconds of income earned while the flow was ending.
  EXPECT_LT(State().MoneyEarned, income * reward + 5 * income);
  EXPECT_FALSE(Room()->IsLevelUpInProgress());
  EXPECT_TRUE(HeadMenu::Instance()->AutoUpdateProgressBar());
  if (engine::GameObject* lock = MenuManager::Instance()->m_lockScreen.Get()) {
    EXPECT_FALSE(lock->activeSelf());
  }
}

TEST_F(LevelUpFlowTest, AtTheLastLevelNoLevelUpGoesPastTheTable) {
  // The last level is found by stepping until a row is missing, so the test follows the table when
  // levels are added.
  int last = 1;
  while (Row(last + 1)) ++last;
  SetLevel(last);
  FillBar();
  driver_->RunFrames(2);
  bool topBarDone = false;
  // The level-up is refused, but its callback still has to run, or the top bar would keep waiting
  // for it.
  Room()->LevelUp([&topBarDone] { topBarDone = true; });
  EXPECT_FALSE(Room()->IsLevelUpInProgress());
  EXPECT_TRUE(topBarDone);
  // The tool's entry point is a second way into the level-up and has to respect the end of the
  // table too.
  Room()->LevelUpForTool();
  driver_->RunFrames(60 * 5);
  EXPECT_EQ(State().Progress, last);
  EXPECT_FALSE(Room()->IsLevelUpInProgress());
}

TEST_F(LevelUpFlowTest, AFightNameTheRoomDoesNotKnowStillEndsTheLevelUp) {
  ExpectErrorLines expected{"has a fight 'Nowhere' the room cannot start"};
  SetLevel(3);
  ASSERT_TRUE(Row(3)->Minigame.has_value());
  // Rows are shared with the database, so the edit is visible to the game. The original is put
  // back before the checks.
  const auto original = *Row(3)->Minigame;
  Row(3)->Minigame->Name = "Nowhere";
  const int fights = GameMiniManager::Instance()->fightsShown;
  EXPECT_TRUE(LevelUpOnce());
  Row(3)->Minigame = original;
  EXPECT_EQ(State().Progress, 4);
  // The unknown fight is skipped: the level still rises, but no fight is counted as shown.
  EXPECT_EQ(GameMiniManager::Instance()->fightsShown, fights);
}

TEST_F(LevelUpFlowTest, AWonFightRaisesTheLevelAndReturnsToTraining) {
  SetLevel(2);
  // Gives level 2 a fight for this test only. The result of the run is kept in a variable so that
  // the row can be restored before anything is checked.
  Row(2)->Minigame = Minigame{"Punch", 1, 1};
  const int fights = GameMiniManager::Instance()->fightsShown;
  const bool done = LevelUpOnce();
  Row(2)->Minigame.reset();
  EXPECT_TRUE(done);
  EXPECT_EQ(GameMiniManager::Instance()->fightsShown, fights + 1);
  EXPECT_EQ(State().Progress, 3);
  EXPECT_FALSE(Room()->IsFightingBoss());
  EXPECT_EQ(Room()->CurrentExercise(), Exercise::Training);
}

TEST_F(LevelUpFlowTest, AnAbandonedLostFightClearsTheFlagAndKeepsTheLevel) {
  SetLevel(3);
  // The shipped rows cannot be lost even at the edges of the window: one punch can.
  const auto row = MinigameDatabase::GetPunch(Row(3)->Minigame->ID);
  ASSERT_NE(row, nullptr);
  const int turns = row->Turns;
  // This row is shared as well. With a single turn, one badly timed punch is enough to lose.
  row->Turns = 1;
  FillBar();
  driver_->RunFrames(2);
  callbacks_ = Room()->levelUpCallbacks;
  Room()->LevelUp(nullptr);
  // At most 200 rounds of 15 frames, about 50 seconds of play, so a missing popup fails the test
  // instead of hanging it.
  for (int i = 0; i < 200 && !ResultPopup("LosePopup"); ++i) {
    if (LevelUpPopupMenu* popup = ActivePopup<LevelUpPopupMenu>(); popup && popup->goContinue &&
                                                                   popup->goContinue->activeInHierarchy())
      popup->OnOK();
    // 0 is the centre of the timing window, so aiming at 40 makes the punch weak.
    FightStep(40);
    driver_->RunFrames(15);
  }
  // Restored before the assertion below, which would leave the test on failure and skip this line.
  row->Turns = turns;
  ASSERT_NE(ResultPopup("LosePopup"), nullptr) << Screen();
  // While the result popup is open the fight is undecided, as the player may still retry, so the
  // flow is still in progress.
  EXPECT_TRUE(Room()->IsLevelUpInProgress());
  EXPECT_TRUE(Room()->IsFightingBoss());
  // Giving up must clear the flag without raising the level. A flag left set would make every
  // later LevelUp call do nothing.
  GameMiniManager::Instance()->ResetMinigameBoss(true);
  EXPECT_FALSE(Room()->IsLevelUpInProgress());
  EXPECT_EQ(State().Progress, 3);
  EXPECT_EQ(Room()->CurrentExercise(), Exercise::Training);
  // The button starts it again.
  EXPECT_TRUE(LevelUpOnce());
  EXPECT_EQ(State().Progress, 4);
}

TEST_F(LevelUpFlowTest, AnInterstitialThatNeverReportsDoesNotHoldTheFlow) {
  SetLevel(6);
  ReadyInterstitial();
  GameAdsManager* ads = GameAdsManager::Instance();
  // Both trigger points of the level-up are enabled from level 0, so each of them asks for an ad
  // during this one flow.
  ads->TriggerIsAdsRevampPoints = {{"level_up_success", true, 0}, {"level_up_popup", true, 0}};
  // The ad starts but never reports back, so only the room's own timeout can move the flow on.
  sdk::LocalAdScript::Current().next = sdk::AdShowOutcome::Never;
  Room()->m_interstitialTimeout = 3;
  const int shown = sdk::LocalAdScript::Current().showsStarted;
  EXPECT_TRUE(LevelUpOnce());
  // The second point comes within the pause the first one started.
  EXPECT_EQ(sdk::LocalAdScript::Current().showsStarted, shown + 1);
  EXPECT_EQ(State().Progress, 7);
  EXPECT_EQ(ads->positionFullAds, "level_up");
  // The ads manager has a separate bound for an ad that never reports. One second past it, the
  // showing flag must be clear, or it would go on claiming that an ad is open.
  driver_->RunFrames(60 * static_cast<int>(ads->adShowingBoundSeconds + 1));
  EXPECT_FALSE(ads->isAdShowing);
}

TEST_F(LevelUpFlowTest, TriggerPointsRunTheirFinishOnEveryPath) {
  ReadyInterstitial();
  GameAdsManager* ads = GameAdsManager::Instance();
  // Each case pairs a player level with a trigger record of name, switch and minimum level. In the
  // first, level 4 is below the record's 5, so no ad is shown.
  struct Case {
    const char* what;
    int level;
    TriggerISAdsRevamp record;
    bool fill;
    int expectedShows;
  } cases[] = {
      {"below levelActive: at once", 4, {"idle", true, 5}, true, 0},
      {"disabled", 6, {"idle", false, 0}, true, 0},
      {"level 2 without the first-interstitial switch", 2, {"idle", true, 0}, true, 0},
      {"shown and closed", 6, {"idle", true, 0}, true, 1},
      {"no interstitial ready", 6, {"idle", true, 0}, false, 0},
  };
  for (const Case& c : cases) {
    SetLevel(c.level);
    ads->TriggerIsAdsRevampPoints = {c.record};
    sdk::LocalAdScript::Current().fill = c.fill;
    // The case that shows an ad starts new pauses. Clearing them each round makes the result
    // depend on the case itself and not on the one before it.
    ads->ISRemaining_New = ads->ISRWRemaining_New = 0;
    // The script's counter keeps growing over the cases, so only the difference is compared.
    const int before = sdk::LocalAdScript::Current().showsStarted;
    int finished = 0;
    Room()->PlayISIdlePopupIfAvailable(0.2f, [&finished] { ++finished; });
    driver_->RunFrames(60 * 7);
    // Exactly one run is required: none would leave the caller waiting, and two would continue its
    // flow twice.
    EXPECT_EQ(finished, 1) << c.what;
    EXPECT_EQ(sdk::LocalAdScript::Current().showsStarted - before, c.expectedShows) << c.what;
  }
}

TEST_F(LevelUpFlowTest, TheMapChangeSwapsTheRoomSceneAndPlaysTheIntro) {
  SetLevel(20);
  // Level 21 is the first row on map 2, so the level-up from 20 crosses the map border.
  ASSERT_EQ(Row(21)->Map, 2);
  ASSERT_EQ(Room()->SceneLoaded(), "C1");
  EXPECT_TRUE(LevelUpOnce());
  EXPECT_EQ(State().Progress, 21);
  EXPECT_EQ(State().Map, 2);
  EXPECT_EQ(Room()->SceneLoaded(), "C2");
  // The old room has to be unloaded, not just covered by the new one.
  EXPECT_EQ(driver_->engine().scenes().GetSceneByName("C1"), nullptr);
  EXPECT_NE(driver_->engine().scenes().GetSceneByName("C2"), nullptr);
  EXPECT_NE(Room()->ExerciseArea(Exercise::Training), nullptr);
  EXPECT_FALSE(Room()->IsPlayingCutScene());
  EXPECT_TRUE(Room()->IsLoadNextMapCache());
  // The next level-up stays on the new map.
  EXPECT_TRUE(LevelUpOnce());
  EXPECT_EQ(State().Map, 2);
  EXPECT_EQ(Room()->SceneLoaded(), "C2");
}

TEST_F(LevelUpFlowTest, AMapWithoutARoomSceneEndsTheFlowAndTheNextStartFallsBack) {
  ExpectErrorLines expected{"No room scene for map 42", "There is no room scene C42"};
  SetLevel(20);
  const int map = Row(21)->Map;
  // Points the next level at a map that has no scene. The real map number is put back before the
  // checks, as the row is shared.
  Row(21)->Map = 42;
  const bool done = LevelUpOnce();
  Row(21)->Map = map;
  EXPECT_TRUE(done);
  EXPECT_EQ(State().Progress, 21);
  // Level and map advance in the saved state although the scene could not follow, which is why the
  // room stays on C1.
  EXPECT_EQ(State().Map, 42);
  EXPECT_EQ(Room()->SceneLoaded(), "C1");
  // The name lookup falls back to C1 for a map without a scene, while map 3, which has one, keeps
  // its own name.
  EXPECT_EQ(GameRoomManager::RoomSceneName(42), "C1");
  EXPECT_EQ(GameRoomManager::RoomSceneName(3), "C3");
}

TEST_F(LevelUpFlowTest, ARoomWithoutIntroOrOutroStillChangesTheMap) {
  // A room scene stripped of its timelines.
  driver_->engine().scenes().RegisterBuilder("C2", [](engine::Scene&) {
    engine::BuildScope build;
    engine::GameObject::Create("Training");
  });
  SetLevel(20);
  EXPECT_TRUE(LevelUpOnce());
  EXPECT_EQ(State().Map, 2);
  EXPECT_EQ(Room()->SceneLoaded(), "C2");
  // The replaced scene offers no outro, so this confirms that the map change above really ran
  // without one.
  EXPECT_EQ(Room()->OutroCutscene(), nullptr);
}

TEST_F(LevelUpFlowTest, StoryCutscenesPlayOnTheirLevelsOnly) {
  EXPECT_FALSE(GameRoomManager::GetLevelUpStory(6).has_value());
  const auto five = GameRoomManager::GetLevelUpStory(5);
  // Asserted, because the value is dereferenced on the next lines.
  ASSERT_TRUE(five.has_value());
  EXPECT_EQ(five->type, static_cast<int>(CutsceneType::bossCutscene_1));
  EXPECT_EQ(five->index, 0);
  SetLevel(5);
  FillBar();
  driver_->RunFrames(2);
  callbacks_ = Room()->levelUpCallbacks;
  Room()->LevelUp(nullptr);
  bool sawStory = false;
  // Advances frame by frame, for at most 30 seconds, instead of using FinishFlow, whose steps of
  // 15 frames offer no place to look at the story while it is open.
  for (int i = 0; i < 60 * 30 && !(Room()->levelUpCallbacks > callbacks_); ++i) {
    if (LevelUpPopupMenu* popup = ActivePopup<LevelUpPopupMenu>(); popup && popup->goContinue->activeInHierarchy())
      popup->OnOK();
    if (CutsceneManager* cutscenes = CutsceneManager::Instance(); cutscenes && cutscenes->HasOpenCutScene) {
      sawStory = true;
      EXPECT_EQ(State().Progress, 5) << "the story plays before the level rises";
    }
    driver_->RunFrames(1);
  }
  // Without this, a story that never opened would pass, since the check inside the loop would not
  // have run.
  EXPECT_TRUE(sawStory);
  EXPECT_EQ(State().Progress, 6);
  EXPECT_FALSE(Room()->IsLevelUpInProgress());
}

}  // namespace
