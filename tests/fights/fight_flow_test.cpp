// The fights on the whole game: one result step per fight whichever kill-blow move plays, a gate
// without its data row, the opponent camera kept through the punch target's destruction, boosters
// offered to a gold member without an ad, and an abandoned fight fought again from the start.
#include <gtest/gtest.h>

#include "ads/game_ads_manager.h"
#include "fights/booster.h"
#include "fights/check_free_ads_ui.h"
#include "fights/boss.h"
#include "fights/fighting_popup_menu.h"
#include "fights/game_mini_manager.h"
#include "fights/punch.h"
#include "room/level_up_fixture.h"
#include "support/error_line_guard.h"
#include "ui/lose_popup_v2.h"

namespace {

struct FightFlowTest : LevelUpFixture {
  // Answers the level-up popup until the gate's fight runs.
  _Minigame* EnterGate() {
    FillBar();
    driver_->RunFrames(2);
    callbacks_ = Room()->levelUpCallbacks;
    Room()->LevelUp(nullptr);
    for (int i = 0; i < 80 && !RunningFight(); ++i) {
      if (LevelUpPopupMenu* popup = ActivePopup<LevelUpPopupMenu>(); popup && popup->goContinue &&
                                                                     popup->goContinue->activeInHierarchy())
        popup->OnOK();
      driver_->RunFrames(15);
    }
    return RunningFight();
  }
  // Centre taps until the win popup opens; the player's attacks made.
  int FightToWin() {
    int attacks = 0;
    for (int i = 0; i < 400 && !ResultPopup("winPopup"); ++i) {
      if (_Minigame* fight = RunningFight(); fight && fight->Me.Ready) {
        Run("fight aim 0");
        Run("tap");
        ++attacks;
      }
      driver_->RunFrames(15);
    }
    return attacks;
  }
};

TEST_F(FightFlowTest, AWonBossPaysItsRewardOnceWhicheverKillMovePlays) {
  for (bool finishMove : {true, false}) {
    SCOPED_TRACE(finishMove ? "finishing move" : "last-hit timeline");
    SetLevel(11);
    ASSERT_EQ(Row(11)->Minigame->Name, "Boss");
    const auto row = MinigameDatabase::GetBoss(Row(11)->Minigame->ID);
    GameMiniManager::Instance()->isUseNewFinishMove = finishMove;
    _Minigame* fight = EnterGate();
    ASSERT_NE(fight, nullptr) << Screen();
    const int attacks = FightToWin();
    ASSERT_NE(ResultPopup("winPopup"), nullptr) << Screen();
    driver_->RunFrames(120);  // both the move's end and the attack's end have come
    // Centre attacks of five blows pay floor(CoinRandom max) div 5 a blow; the win its reward once.
    EXPECT_EQ(fight->CoinReward(), row->CoinReward + attacks * 5 * (static_cast<int>(row->CoinRandom.y) / 5));
    const int diamonds = State().GetCoin();
    const int paid = fight->CoinReward();
    ResultPopup("winPopup")->OnBack();
    EXPECT_TRUE(FinishFlow());
    EXPECT_EQ(State().GetCoin(), diamonds + paid);
    EXPECT_EQ(State().Progress, 12);
  }
}

TEST_F(FightFlowTest, AGateWithoutItsRowEndsWithoutAFightOrAPayment) {
  ExpectErrorLines expected{"has no usable data row"};
  SetLevel(3);
  const auto original = *Row(3)->Minigame;
  Row(3)->Minigame->ID = 9999;
  const int diamonds = State().GetCoin();
  EXPECT_TRUE(LevelUpOnce());
  Row(3)->Minigame = original;
  EXPECT_EQ(State().Progress, 4);
  EXPECT_EQ(State().GetCoin(), diamonds);
  EXPECT_EQ(Room()->CurrentExercise(), Exercise::Training);
}

TEST_F(FightFlowTest, ThePunchTargetGoesButTheOpponentCameraStaysForTheNextFight) {
  std::vector<int> gates;
  for (int level = 1; Row(level) && gates.size() < 2; ++level)
    if (Row(level)->Minigame && Row(level)->Minigame->Name == "Punch") gates.push_back(level);
  ASSERT_EQ(gates.size(), 2u);
  for (int level : gates) {
    SetLevel(level);
    ASSERT_EQ(Row(level)->Minigame->Name, "Punch");
    _Minigame* fight = EnterGate();
    ASSERT_NE(fight, nullptr);
    ASSERT_NE(fight->Target.GO.Get(), nullptr);
    EXPECT_EQ(fight->targetCamera->transform().parent(), &fight->Target.GO->transform());
    FightToWin();
    ResultPopup("winPopup")->OnBack();
    EXPECT_TRUE(FinishFlow());
    engine::GameObject* area = Room()->ExerciseArea(Exercise::Punch);
    engine::Transform* camera = area->transform().Find("Stage/CM CamP2");
    ASSERT_NE(camera, nullptr) << "the camera went with the target";
    EXPECT_EQ(camera->gameObject().transform().parent()->gameObject().name(), "Stage");
    EXPECT_EQ(area->transform().Find("Target")->childCount(), 0);  // the target instance is gone
  }
}

TEST_F(FightFlowTest, AGoldMemberIsOfferedTheDamageBoosterWithoutAnAd) {
  SetLevel(3);
  ASSERT_FALSE(GameAdsManager::Instance() && GameAdsManager::Instance()->IsRewardedReady());
  _Minigame* fight = EnterGate();
  ASSERT_NE(fight, nullptr);
  for (int i = 0; i < 20 && !fight->Me.Ready; ++i) driver_->RunFrames(15);
  EXPECT_FALSE(fight->m_booster->m_damage->activeSelf());  // no ad, no ticket
  State().IsGoldMembershipSubscriptionPurchased = true;
  Run("fight aim 0");
  Run("tap");
  for (int i = 0; i < 20 && !fight->Me.Ready; ++i) driver_->RunFrames(15);
  EXPECT_TRUE(fight->m_booster->m_damage->activeSelf());
  EXPECT_FALSE(fight->m_booster->m_health->activeSelf());  // the punch offers no health booster
  // The button's badge shows the free tag and no count.
  auto* badge = fight->m_booster->m_damage->GetComponent<CheckFreeAdsUI>();
  EXPECT_TRUE(badge->IsShowing());
  EXPECT_FALSE(badge->adsSkipTicketAmountTxt->gameObject().activeSelf());
}

TEST_F(FightFlowTest, AFightAbandonedInTheMiddleOfAnAttackStartsAgainAtFullHP) {
  SetLevel(3);
  _Minigame* fight = EnterGate();
  ASSERT_NE(fight, nullptr);
  for (int i = 0; i < 20 && !fight->Me.Ready; ++i) driver_->RunFrames(15);
  Run("fight aim 0");
  Run("tap");
  driver_->RunFrames(45);  // blows are landing
  ASSERT_TRUE(fight->AttackRunning());
  GameMiniManager::Instance()->ResetMinigameBoss(true);
  driver_->RunFrames(120);  // the abandoned attack's steps fall away
  EXPECT_FALSE(Room()->IsLevelUpInProgress());
  EXPECT_EQ(Room()->CurrentExercise(), Exercise::Training);
  EXPECT_EQ(RunningFight(), nullptr);
  fight = EnterGate();
  ASSERT_NE(fight, nullptr);
  EXPECT_FLOAT_EQ(fight->Target.Remaining, static_cast<float>(fight->Dataset->TargetHP));
  EXPECT_EQ(static_cast<Punch*>(fight)->Turn(), 0);
  FightToWin();
  ResultPopup("winPopup")->OnBack();
  EXPECT_TRUE(FinishFlow());
  EXPECT_EQ(State().Progress, 4);
}

TEST_F(FightFlowTest, ABossAttackTappedWhileCirclingWaitsForTheCycleAndShakesHarderFromTheFourthBlow) {
  SetLevel(11);
  _Minigame* fight = EnterGate();
  ASSERT_NE(fight, nullptr);
  for (int i = 0; i < 40 && !fight->Me.Ready; ++i) driver_->RunFrames(15);
  // A tap in the cycle's 2 s pause: the attack starts after the click delay.
  ASSERT_FALSE(fight->IsPlayerUpdateLookingDir);
  Run("fight aim 0");
  Run("tap");
  driver_->RunFrames(33);
  EXPECT_TRUE(fight->AttackRunning());
  // The blows shake the player's camera: 5 for the first three, 15 from the fourth.
  std::vector<float> amplitudes;
  for (int i = 0; i < 200 && fight->AttackRunning(); ++i) {
    const int before = fight->Hit.Current;
    driver_->RunFrames(1);
    if (fight->Hit.Current != before) amplitudes.push_back(fight->Me.NoisePerlin->noise.amplitudeGain);
  }
  EXPECT_EQ(amplitudes, (std::vector<float>{5, 5, 5, 15, 15}));
  // The boss answers; then the player's next turn, tapped while the player circles.
  for (int i = 0; i < 2000 && !(fight->Me.Ready && fight->IsPlayerUpdateLookingDir); ++i) driver_->RunFrames(1);
  ASSERT_TRUE(fight->Me.Ready && fight->IsPlayerUpdateLookingDir) << "no circling cycle began";
  Run("tap");
  int waited = 0;
  while (!fight->AttackRunning() && waited < 300) {
    driver_->RunFrames(1);
    ++waited;
  }
  // The cycle's remaining steps (at most 1.7 s) and then the click delay.
  EXPECT_GT(waited, 30);
  EXPECT_LE(waited, 60 * 2 + 40);
  EXPECT_FALSE(fight->IsPlayerUpdateLookingDir);
}

TEST_F(FightFlowTest, ASecondLossOfTheSameBossOffersOnlyHomeAndAbandonsTheFight) {
  SetLevel(11);
  // The shipped boss cannot beat the player; this one strikes hard enough to.
  std::shared_ptr<BossDataSet> shared;
  for (const auto& row : MinigameDatabase::Bosses())
    if (row && row->ID == Row(11)->Minigame->ID) shared = row;
  ASSERT_NE(shared, nullptr);
  const engine::Vec2 damage = shared->TargetDamage;
  shared->TargetDamage = {1000, 1000};
  _Minigame* fight = EnterGate();
  shared->TargetDamage = damage;
  ASSERT_NE(fight, nullptr);
  auto loseOnce = [&] {
    for (int i = 0; i < 400 && !ResultPopup("LosePopup") && !ActivePopup<LosePopupV2>(); ++i) {
      if (fight->Me.Ready) {
        Run("fight aim 40");
        Run("tap");
      }
      driver_->RunFrames(15);
    }
  };
  loseOnce();
  ASSERT_NE(ResultPopup("LosePopup"), nullptr) << Screen();
  EXPECT_EQ(fight->bossFailCount, 1);
  Run("click NoThanks");
  loseOnce();
  EXPECT_EQ(fight->bossFailCount, 2);
  LosePopupV2* second = ActivePopup<LosePopupV2>();
  ASSERT_NE(second, nullptr) << Screen();
  driver_->RunFrames(60);  // its input guard
  Run("click BackHome");
  driver_->RunFrames(60);
  EXPECT_EQ(RunningFight(), nullptr);
  EXPECT_FALSE(Room()->IsLevelUpInProgress());
  EXPECT_EQ(Room()->CurrentExercise(), Exercise::Training);
  EXPECT_EQ(State().Progress, 11);
}

// ---- The HUD ----

TEST(FightHud, CounterWordsBarsAndAvatars) {
  engine::Engine engine;
  auto* hud = engine::GameObject::Create("HUD")->AddComponent<FightingPopupMenu>();
  hud->m_HitCount = engine::GameObject::Create("Count", &hud->gameObject())->AddComponent<engine::Text>();
  hud->m_HitLable = engine::GameObject::Create("Label", &hud->gameObject())->AddComponent<engine::Text>();
  hud->m_HPRemainingLive = engine::GameObject::Create("Live", &hud->gameObject())->AddComponent<engine::Slider>();
  hud->m_HPImage = engine::GameObject::Create("Fill", &hud->gameObject())->AddComponent<engine::Image>();
  hud->m_Avatar = engine::GameObject::Create("Avatar", &hud->gameObject())->AddComponent<engine::Image>();
  hud->m_HP = engine::GameObject::Create("HP", &hud->gameObject())->AddComponent<engine::Text>();
  hud->PlayHitCount(1);
  EXPECT_EQ(hud->m_HitCount->text, "1");
  EXPECT_EQ(hud->m_HitLable->text, "Hit");
  hud->PlayHitCount(2);
  EXPECT_EQ(hud->m_HitLable->text, "Hits");
  hud->m_Avatar->sprite = engine::Sprite{"Sprites/Avatars/C1"};
  hud->SetMe("", 40, 1.5f);
  EXPECT_EQ(hud->m_Avatar->spriteName(), "Sprites/Avatars/C1");
  EXPECT_FLOAT_EQ(hud->m_HPRemainingLive->value(), 1);
  EXPECT_EQ(hud->m_HPImage->color, hud->m_Gradient.end);
  EXPECT_EQ(hud->m_HP->text, "40");
  hud->UpdateMeHP(0, false);
  EXPECT_EQ(hud->m_HP->text, "0");
  EXPECT_TRUE(hud->m_HP->gameObject().activeSelf());
  hud->UpdateMeHP(0, true);
  engine.RunFor(1.2);
  EXPECT_FALSE(hud->m_HP->gameObject().activeSelf());  // a count to 0 hides the number
}

}  // namespace
