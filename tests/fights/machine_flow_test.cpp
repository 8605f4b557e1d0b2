// The machines on the whole game: one result and one payment per blow whichever clip ends it, the
// taps the machine takes, the back button, the best score, and the damage booster.
#include <gtest/gtest.h>

#include <cmath>

#include "core/submain_database.h"
#include "engine/ui/screen_readout.h"
#include "fights/machine_scene_builder.h"
#include "fights/machines.h"
#include "fights/minigame_scene.h"
#include "room/character_manager.h"
#include "room/level_up_fixture.h"

namespace {

struct MachineFlowTest : LevelUpFixture {
  // Opens the machine through the training room's entry and waits until its scene is up.
  _MinigameScene* Open(Exercise exercise) {
    Room()->ShowMinigamePunchHammer(exercise);
    for (int i = 0; i < 600 && GameMiniManager::Instance()->IsSceneLoading(); ++i) driver_->RunFrames(1);
    return _MinigameScene::Instance();
  }
  // Aims, taps, closes the machine's board and waits until the win popup can be answered.
  AdsPopupMenu* BlowToPopup(double angle) {
    Run("fight aim " + std::to_string(angle));
    Run("tap");
    for (int i = 0; i < 80 && !ResultPopup("miniGameWinPopup"); ++i) {
      if (engine::ScreenReadout::FindButton(kCloseBoard)) Run(std::string("click ") + kCloseBoard);
      driver_->RunFrames(15);
    }
    return ResultPopup("miniGameWinPopup");
  }
  static constexpr const char* kCloseBoard = "leaderBoardPopup(Clone)/CloseLeaderBoard";
  std::string MoneyEvents() {
    out.str("");
    Run("events 50 money_receive");
    return out.str();
  }
  static std::string Whole(double v) { return std::to_string(std::llround(v)); }
  static int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

TEST_F(MachineFlowTest, BothEndsOfTheBlowGiveOneResultAndOnePayment) {
  _MinigameScene* scene = Open(Exercise::Mini_Punch);
  ASSERT_NE(scene, nullptr);
  const double income = State().TotalMoneyPerSecond();
  ASSERT_GT(income, 0);
  engine::Ref<Machines> machine(scene->machine());
  AdsPopupMenu* popup = BlowToPopup(0);
  ASSERT_NE(popup, nullptr) << Screen();
  // The clip's "MachineComplete" and the machine's own hit end have both come; late repeats too.
  scene->AlertObservers("Punch", "MachineComplete");
  machine->OnAnimationDone();
  driver_->RunFrames(60);
  EXPECT_FLOAT_EQ(scene->Score(), 25);
  const double money = State().GetMoney();
  Run("click miniGameWinPopup(Clone)/Claim");
  driver_->RunFrames(60 * 8);
  EXPECT_EQ(ResultPopup("miniGameWinPopup"), nullptr) << "the win popup came again";
  // Training income goes on meanwhile; the machine's payment is the one money event.
  EXPECT_GE(State().GetMoney(), money + 25 * income);
  const std::string events = MoneyEvents();
  EXPECT_EQ(Occurrences(events, "money_receive"), 1) << events;
  EXPECT_EQ(Occurrences(events, "\"position\":\"minigame_punch\",\"value\":" + Whole(25 * income)), 1) << events;
  EXPECT_EQ(_MinigameScene::Instance(), nullptr);
}

TEST_F(MachineFlowTest, TapsCountOnlyAfterTheDelayAndOnlyOnce) {
  _MinigameScene* scene = Open(Exercise::Mini_Hammer);
  ASSERT_NE(scene, nullptr);
  driver_->RunFrames(60);  // 1 s: too early
  scene->OnClicked();
  EXPECT_FALSE(scene->IsPlay());
  Run("fight aim 15");
  Run("tap");
  ASSERT_TRUE(scene->IsPlay());
  const float score = scene->Score();
  EXPECT_NEAR(score, std::max(8.0f, 30 * 0.5f), 1e-3);
  driver_->RunFrames(6);
  scene->OnClicked();
  scene->OnBack();  // after the blow the back button does nothing
  EXPECT_FLOAT_EQ(scene->Score(), score);
  EXPECT_EQ(_MinigameScene::Instance(), scene);
  // The hammer's gauge fills to the score's share of the cap (1 is empty).
  driver_->RunFrames(60 * 4);
  ASSERT_NE(scene->machine()->GaugeMaterial(), nullptr);
  EXPECT_NEAR(scene->machine()->GaugeMaterial()->GetFloat(Machines::kGaugeFill), 1 - score / 36, 1e-4);
}

TEST_F(MachineFlowTest, LeavingBeforeTheBlowPaysNothing) {
  ASSERT_NE(Open(Exercise::Mini_Punch), nullptr);
  driver_->RunFrames(120);
  Run("click " + std::string(machine_scene::kBackButton));
  driver_->RunFrames(60 * 3);
  EXPECT_EQ(_MinigameScene::Instance(), nullptr);
  EXPECT_EQ(Occurrences(MoneyEvents(), "money_receive"), 0);
}

TEST_F(MachineFlowTest, OnlyAHigherScoreIsANewBest) {
  const struct {
    int best;
    bool newBest;
  } cases[] = {{2500, false}, {2499, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.best);
    State().machinePunchBestScore = c.best;
    _MinigameScene* scene = Open(Exercise::Mini_Punch);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(BlowToPopup(0), nullptr);
    EXPECT_EQ(scene->MachineScore(), 2500);
    EXPECT_EQ(scene->IsBestScore(), c.newBest);
    EXPECT_EQ(State().machinePunchBestScore, 2500);
    EXPECT_EQ(scene->machine()->bestScore->activeSelf(), c.newBest);
    Run("click miniGameWinPopup(Clone)/Claim");
    driver_->RunFrames(60 * 6);
    ASSERT_FALSE(GameMiniManager::Instance()->IsMiniGameSceneOpen());
  }
}

TEST_F(MachineFlowTest, TheDamageBoosterRaisesOnlyThisVisitsPerfectScore) {
  State().IsGoldMembershipSubscriptionPurchased = true;  // boosters without an ad (offline here)
  _MinigameScene* scene = Open(Exercise::Mini_Punch);
  ASSERT_NE(scene, nullptr);
  driver_->RunFrames(60 * 3);
  ASSERT_TRUE(scene->damageBoosterButton->activeSelf()) << Screen();
  Run("click " + std::string(machine_scene::kDamageBoosterButton));
  driver_->RunFrames(60 * 2);
  const auto level = SubmainDatabase::GetLevel(State().Submain.Level);
  ASSERT_NE(level, nullptr);
  const float perfect = 25 + 25 * static_cast<float>(level->DamageBooster) / 100;
  EXPECT_FLOAT_EQ(scene->machineData().MaxScore_Achieved.y, perfect);
  EXPECT_FLOAT_EQ(scene->machineData().MaxScore_Achieved.x, 5);
  EXPECT_FLOAT_EQ(_MinigameMachineData::Get(1)->punch.MaxScore_Achieved.y, 25);  // the row is untouched
  EXPECT_EQ(scene->timingText->text, std::to_string(_MinigameScene::PerfectScoreText(perfect)));
  EXPECT_FALSE(scene->damageBoosterButton->activeSelf());
}

}  // namespace
