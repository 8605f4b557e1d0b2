// The timing fight's rules: accuracy from the arrow, bar speed, combo, blow split, shown HP, idle
// pose, coins per blow and the health booster; the boss's band table; the punch target's stages.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "engine/engine.h"
#include "fights/boss.h"
#include "fights/check_free_ads_ui.h"
#include "fights/punch.h"
#include "fights/timing_bar_swing.h"

namespace {

// Accuracy falls linearly from 1 at angle 0 to 0 at 30 degrees on either side, measured around the
// circle: 345 is 15 degrees away, so 1 - 15/30 = 0.5, and 359 gives 29/30. From 30 through 330 it
// stays 0 and does not go negative.
TEST(MinigameRules, AccuracyComesFromTheArrowAngle) {
  const struct {
    float angle, accuracy;
    int combo;
  } cases[] = {{0, 1, 5}, {15, 0.5f, 3}, {345, 0.5f, 3}, {30, 0, 1}, {31, 0, 1}, {180, 0, 1}, {330, 0, 1}, {359, 29.0f / 30, 5}};
  for (const auto& c : cases) {
    const float p = _Minigame::GetPercentFromAnimation(c.angle);
    EXPECT_NEAR(p, c.accuracy, 1e-6) << c.angle;
    EXPECT_EQ(_Minigame::ComboOf(p), c.combo) << c.angle;
  }
  // Damage is interpolated from the pair's low end to its high end by the accuracy; without the
  // clamp, 1.5 would give 14 + 7 * 1.5 = 24.5.
  EXPECT_FLOAT_EQ(_Minigame::DamageOf({14, 21}, 1), 21);
  EXPECT_FLOAT_EQ(_Minigame::DamageOf({14, 21}, 0), 14);
  EXPECT_FLOAT_EQ(_Minigame::DamageOf({14, 21}, 1.5f), 21);  // clamped
}

TEST(MinigameRules, ComboRoundsHalvesToEven) {
  const struct {
    float p;
    int combo;
  } cases[] = {{0, 1}, {0.124f, 1}, {0.125f, 2}, {0.375f, 2}, {0.376f, 3}, {0.5f, 3}, {0.625f, 4}, {0.875f, 4},
               {0.876f, 5}, {1, 5}, {-1, 1}, {2, 5}};
  for (const auto& c : cases) EXPECT_EQ(_Minigame::ComboOf(c.p), c.combo) << c.p;
}

TEST(MinigameRules, BarSpeedOutsideItsRangePlaysAtOne) {
  EXPECT_FLOAT_EQ(_Minigame::AcceptedBarSpeed(2.25f), 2.25f);
  EXPECT_FLOAT_EQ(_Minigame::AcceptedBarSpeed(0.25f), 0.25f);
  // A refused speed is replaced by 1, not pulled to the nearest limit: 2.26 does not become 2.25.
  // NaN fails every ordered comparison, so the rule has to accept what is in range rather than
  // reject what is outside it.
  for (float speed : {2.26f, 0.0f, -1.0f, std::nanf("")}) EXPECT_FLOAT_EQ(_Minigame::AcceptedBarSpeed(speed), 1) << speed;
}

// The damage is cut into n + 2 shares, one for each blow before the last and three for the last:
// 10 over 3 blows gives 2, 2 and 6. A single blow gets 3 of 3 shares.
TEST(MinigameRules, TheLastBlowCarriesThreeSharesAndTheBlowsSumToTheDamage) {
  EXPECT_FLOAT_EQ(_Minigame::BlowShare(10, 3, 1), 2);
  EXPECT_FLOAT_EQ(_Minigame::BlowShare(10, 3, 2), 2);
  EXPECT_FLOAT_EQ(_Minigame::BlowShare(10, 3, 3), 6);
  EXPECT_FLOAT_EQ(_Minigame::BlowShare(10, 1, 1), 10);
  EXPECT_FLOAT_EQ(_Minigame::BlowShare(10, 3, 4), 2);  // an extra event deals one share
  // Together the blows deal exactly the attack's damage, so an attack of exactly the remaining HP
  // leaves none: the opening's first boss (30 HP) falls to two perfect hits of 15.
  for (float damage : {15.0f, 21.0f, 12.7f, 3.045f})
    for (int n = 1; n <= 5; ++n) {
      // Compared exactly on purpose: a rounding remainder of a tiny fraction would leave the boss
      // alive, and its shown HP would round up to 1.
      EXPECT_EQ(_Minigame::DealtAfter(damage, n, n), damage) << damage << " over " << n;
      EXPECT_EQ(30.0f - _Minigame::DealtAfter(15, n, n) - _Minigame::DealtAfter(15, n, n), 0.0f) << n;
    }
  EXPECT_FLOAT_EQ(_Minigame::DealtAfter(10, 3, 2), 4);
  EXPECT_FLOAT_EQ(_Minigame::DealtAfter(10, 3, 4), 12);  // an extra event deals one more share
  EXPECT_EQ(_Minigame::DealtAfter(10, 3, 0), 0);
  // With 0 blows the split is 10 / (0 + 2) = 5, so the divisor never reaches zero here.
  EXPECT_FLOAT_EQ(_Minigame::DealtAfter(10, 0, 1), 5);  // before the combo is known no blow is the last
}

// Rounding up keeps a living fighter from showing 0, and overkill shows 0 instead of a negative
// number.
TEST(MinigameRules, ShownHPRoundsUpAndNeverGoesBelowZero) {
  EXPECT_EQ(_Minigame::ShownHP(3.2f), 4);
  EXPECT_EQ(_Minigame::ShownHP(3.0f), 3);
  EXPECT_EQ(_Minigame::ShownHP(0), 0);
  EXPECT_EQ(_Minigame::ShownHP(-0.5f), 0);
}

TEST(MinigameRules, IdlePoseFollowsTheHPBands) {
  EXPECT_EQ(_Minigame::HPStateOf(true, 1), 0);
  // 0.6667 is slightly above two thirds and 0.3333 slightly below one third, yet both belong to
  // the middle band. Limits of exactly 2/3 and 1/3 would put them in the outer bands.
  EXPECT_EQ(_Minigame::HPStateOf(true, 0.6667f), 1);
  EXPECT_EQ(_Minigame::HPStateOf(true, 0.5f), 1);
  EXPECT_EQ(_Minigame::HPStateOf(true, 0.3333f), 1);
  EXPECT_EQ(_Minigame::HPStateOf(true, 0.2f), 2);
  EXPECT_EQ(_Minigame::HPStateOf(true, 0), 2);
  // With the flag false the low ratio does not lead to pose 2, as 0.2 and 0 do with it true.
  EXPECT_EQ(_Minigame::HPStateOf(false, 0.1f), 1);
}

TEST(MinigameRules, CoinsPerBlowNeedBothEndsAndSplitByTheBlows) {
  EXPECT_EQ(_Minigame::CoinsPerBlow({10, 10.6f}, 1, 3), 3);  // floor(10.6) div 3
  // A zero at either end means no coins; plain interpolation would pay 10 here.
  EXPECT_EQ(_Minigame::CoinsPerBlow({0, 10}, 1, 1), 0);
  // Whole division: 3 coins over 5 blows is 0 each. A blow count of 0, two lines below, gives 0
  // instead of dividing by it.
  EXPECT_EQ(_Minigame::CoinsPerBlow({1, 3}, 1, 5), 0);
  EXPECT_EQ(_Minigame::CoinsPerBlow({1, 3}, 0, 1), 1);
  EXPECT_EQ(_Minigame::CoinsPerBlow({1, 3}, 1, 0), 0);
}

TEST(MinigameRules, TheHealthBoosterUsesIntegerPercentAndStopsAtFullHP) {
  // The percentage is cut to a whole number before it is added; in floating point it would be
  // 14.85 and the result 64.85.
  EXPECT_FLOAT_EQ(_Minigame::HealthBoosted(50, 99, 15), 64);  // 1485 / 100 = 14
  EXPECT_FLOAT_EQ(_Minigame::HealthBoosted(90, 99, 15), 99);
}

TEST(MinigameRules, TheAreaYawChoosesTheApproachDirection) {
  EXPECT_EQ(_Minigame::CombatDirection(180).z, -1);
  // This is one float step above 90, so the yaw needs a tolerance; 91 is already too far off and
  // falls back to +z.
  EXPECT_EQ(_Minigame::CombatDirection(90.00001f).x, -1);
  EXPECT_EQ(_Minigame::CombatDirection(91).z, 1);
  EXPECT_EQ(_Minigame::CombatDirection(270).x, 1);
  EXPECT_EQ(_Minigame::CombatDirection(0).z, 1);
}

// The index counts from 0 and the key's suffix from 1. With a first argument of 1, indexes 0 and 2
// get tutorial keys, and 3 falls back to the plain one.
TEST(MinigameRules, IntroAndLastHitKeysFollowTheBeginningBosses) {
  EXPECT_EQ(_Minigame::IntroKey(1, 0), "Intro_tutorial_1");
  EXPECT_EQ(_Minigame::IntroKey(1, 2), "Intro_tutorial_3");
  EXPECT_EQ(_Minigame::IntroKey(1, 3), "Intro");
  EXPECT_EQ(_Minigame::IntroKey(5, 0), "Intro");
  EXPECT_EQ(Boss::LastHitKey(1, 1), "LastHit_tutorial_2");
  EXPECT_EQ(Boss::LastHitKey(2, 0), "LastHit");
}

TEST(MinigameRules, PunchStagesTakeTheHighestThresholdReached) {
  const std::vector<int> destroy{0, 30, 60, 90};
  EXPECT_EQ(Punch::FindTargetOption(destroy, 45), 1);
  EXPECT_EQ(Punch::FindTargetOption(destroy, 90), 3);
  EXPECT_EQ(Punch::FindTargetOption(destroy, 100), 3);
  EXPECT_EQ(Punch::FindTargetOption(destroy, 0), 0);
  // A value below the first threshold still gives 0, so the result can index the stages.
  EXPECT_EQ(Punch::FindTargetOption({15, 31, 47}, 10), 0);
}

TEST(MinigameRules, TheFreeBadgeCountsToNineHundredNinetyNine) {
  EXPECT_EQ(CheckFreeAdsUI::TicketText(1), "x1");
  EXPECT_EQ(CheckFreeAdsUI::TicketText(999), "x999");
  EXPECT_EQ(CheckFreeAdsUI::TicketText(1250), "x999+");
}

// A triangle wave between 45 and -45: it rises to 45, falls through 0 at 90 to -45 at 135, then
// climbs back, so 170 gives 170 - 180 = -10.
TEST(MinigameRules, TheSwingReachesEveryAngleOncePerHalfSweep) {
  EXPECT_DOUBLE_EQ(TimingBarSwing::AngleAt(0), 0);
  EXPECT_DOUBLE_EQ(TimingBarSwing::AngleAt(45), 45);
  EXPECT_DOUBLE_EQ(TimingBarSwing::AngleAt(90), 0);
  EXPECT_DOUBLE_EQ(TimingBarSwing::AngleAt(135), -45);
  EXPECT_DOUBLE_EQ(TimingBarSwing::AngleAt(170), -10);
}

// ---- The boss's band table ----

std::shared_ptr<BossDataSet> BossRow(const std::string& ratio, const std::string& delta) {
  // Only the last two columns vary between the tests: the band weights and the changes added to
  // them, both separated by colons.
  return std::make_shared<BossDataSet>("1", "boss_01", "300", "187", "30;45", "25;42", "2;5", "30", "Story", ratio, delta);
}

struct BossBands : ::testing::Test {
  engine::Engine engine;
  Boss* boss = nullptr;
  void SetUp() override { boss = engine::GameObject::Create("BossFight")->AddComponent<Boss>(); }
};

TEST_F(BossBands, AllWeightInTheTopBandGivesNearFullAccuracy) {
  boss->SetRowForTest(BossRow("0:0:0:0:100", "0:0:0:0:0"));
  // The draw is random within the band, so one attack would prove little.
  for (int i = 0; i < 50; ++i) {
    const float p = boss->FindTargetAttack();
    EXPECT_GE(p, 0.8f);
    EXPECT_LE(p, 1.0f);
  }
}

// Ten weights are two rows of five, one for each attack. The first fills 60 of the 100 slots with
// band 3; the second asks for 150 and gets 100.
TEST_F(BossBands, UnreachedSlotsKeepTheirBandAndOverflowIsDropped) {
  boss->SetRowForTest(BossRow("0:0:0:60:0:0:0:0:0:150", ""));
  boss->FindTargetAttack();
  // Held by reference, so it is counted before the next attack can refill the slots.
  const auto& first = boss->RandomValues();
  EXPECT_EQ(std::count(first.begin(), first.end(), 3), 60);
  EXPECT_EQ(std::count(first.begin(), first.end(), 0), 40);  // a new controller's band
  boss->FindTargetAttack();
  const auto& second = boss->RandomValues();
  EXPECT_EQ(std::count(second.begin(), second.end(), 4), 100);
}

// One row of five serves the first attack as written; the second adds the deltas, 20 - 5 = 15 and
// 20 + 5 = 25. Setting a row starts over, which is why the second half reads 15 again and not
// less.
TEST_F(BossBands, ShortRatioListsAddTheDeltasAndMissingDeltasCountZero) {
  boss->SetRowForTest(BossRow("20:20:20:20:20", "-5:0:0:0:5"));
  boss->FindTargetAttack();
  boss->FindTargetAttack();
  EXPECT_EQ(boss->TargetAttackWeights()[0], 15);
  EXPECT_EQ(boss->TargetAttackWeights()[4], 25);
  boss->SetRowForTest(BossRow("20:20:20:20:20", "-5"));
  boss->FindTargetAttack();
  boss->FindTargetAttack();
  EXPECT_EQ(boss->TargetAttackWeights()[0], 15);
  EXPECT_EQ(boss->TargetAttackWeights()[1], 20);
}

}  // namespace
