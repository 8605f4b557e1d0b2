// The machines' rules: the "Machine" table and its row choice, the score of a tap, the bar speed,
// the perfect score on the bar, and the digits the reels show.
#include <gtest/gtest.h>

#include <string>

#include "fights/machines.h"
#include "fights/minigame_machine_data.h"
#include "fights/minigame_scene.h"
#include "support/error_line_guard.h"

namespace {

// The table is static and outlives a test, so each test here ends by loading empty text, which
// drops the rows before another test can see them.
struct MachineTable : ::testing::Test {
  void TearDown() override { _MinigameMachineData::LoadFromText(""); }
};

TEST_F(MachineTable, RowsAreReadInFileOrderWithTheirPairsAndNumbers) {
  // Row "2" stands before row "1" to show that rows are not sorted by ID. Its pairs use both
  // accepted separators, ";" and ":", and its hammer cap is a number given as text. Row "1" has a
  // pair with "-" and a bare 7, neither of which is a pair.
  _MinigameMachineData::LoadFromText(R"({
    "2": {"Punch_MaxScore_Achieved": "3;12.5", "Punch_MaxScore_Machine": 20, "Punch_TimingSpeed": 1.5,
          "Hammer_MaxScore_Achieved": "4:40", "Hammer_MaxScore_Machine": "45", "Hammer_TimingSpeed": 0.5},
    "1": {"Punch_MaxScore_Achieved": "3-12", "Hammer_MaxScore_Achieved": 7},
    "one": {"Punch_MaxScore_Machine": 9},
    "3": "not a row"
  })");
  const auto& rows = _MinigameMachineData::GetAll();
  ASSERT_EQ(rows.size(), 2u);  // "one" and the text row are skipped
  EXPECT_EQ(rows[0].ID, 2);
  EXPECT_EQ(rows[1].ID, 1);
  const _MinigameMachineDataSet* two = _MinigameMachineData::Get(2);
  ASSERT_NE(two, nullptr);
  // Row "2" has no Level_Hard_Config, and an absent flag reads false.
  EXPECT_FALSE(two->IS_HARD_LEVEL);
  EXPECT_FLOAT_EQ(two->punch.MaxScore_Achieved.x, 3);
  EXPECT_FLOAT_EQ(two->punch.MaxScore_Achieved.y, 12.5f);
  EXPECT_FLOAT_EQ(two->punch.MaxScore_Machine, 20);
  EXPECT_FLOAT_EQ(two->punch.TimingSpeed, 1.5f);
  EXPECT_FLOAT_EQ(two->hammer.MaxScore_Achieved.y, 40);
  EXPECT_FLOAT_EQ(two->hammer.MaxScore_Machine, 45);
  // A pair in another form reads (0, 0); absent numbers read 0.
  const _MinigameMachineDataSet* one = _MinigameMachineData::Get(1);
  ASSERT_NE(one, nullptr);
  EXPECT_FLOAT_EQ(one->punch.MaxScore_Achieved.x, 0);
  EXPECT_FLOAT_EQ(one->punch.MaxScore_Achieved.y, 0);
  EXPECT_FLOAT_EQ(one->hammer.MaxScore_Achieved.y, 0);
  EXPECT_FLOAT_EQ(one->punch.MaxScore_Machine, 0);
  EXPECT_EQ(_MinigameMachineData::Get(3), nullptr);
}

TEST_F(MachineTable, EmptyOrBrokenTextLeavesNoRows) {
  // One row goes in first, so the empty table after the next load proves that loading replaces old
  // rows instead of adding to them.
  _MinigameMachineData::LoadFromText(R"({"1": {}})");
  _MinigameMachineData::LoadFromText("");
  EXPECT_TRUE(_MinigameMachineData::GetAll().empty());
  {
    ExpectErrorLines expected{"not a JSON object"};
    // An array is valid JSON, but rows are keyed by their ID, so only an object at the top is
    // accepted.
    _MinigameMachineData::LoadFromText("[1, 2]");
  }
  EXPECT_TRUE(_MinigameMachineData::GetAll().empty());
}

TEST_F(MachineTable, AHardRowAppliesAtEveryLevelElseTheLevelsOwnRow) {
  _MinigameMachineData::LoadFromText(R"({"1": {}, "2": {}, "5": {"Level_Hard_Config": false}})");
  EXPECT_EQ(_MinigameMachineData::ForLevel(2)->ID, 2);
  // A level without its own row gets null when no row is hard, not the nearest row.
  EXPECT_EQ(_MinigameMachineData::ForLevel(3), nullptr);
  _MinigameMachineData::LoadFromText(
      R"({"1": {}, "7": {"Level_Hard_Config": true}, "8": {"Level_Hard_Config": true}})");
  // With two hard rows the first in file order wins: even level 8, which has a hard row of its
  // own, gets row 7.
  for (int level : {1, 7, 8, 50}) EXPECT_EQ(_MinigameMachineData::ForLevel(level)->ID, 7) << level;
}

TEST(MachineRules, TheScoreFollowsTheArrowUpToTheMachinesCap) {
  // The pair holds the lowest and the perfect score; the cap and the bar speed follow. The second
  // row differs only in its cap, 20, which lies below the perfect 25.
  const _MinigameMachineLocalData row{{5, 25}, 30, 1};
  const _MinigameMachineLocalData lowCap{{5, 25}, 20, 1};
  const struct {
    float angle;
    float percentage, score, cappedScore;
  } cases[] = {
      {0, 1, 25, 20},         // upright: the perfect score, or the cap
      {15, 0.5f, 12.5f, 12.5f},
      {345, 0.5f, 12.5f, 12.5f},  // 15 degrees to the other side
      {27, 0.1f, 5, 5},       // below the lowest score: the lowest
      {30, 0, 5, 5},
      {45, 0, 5, 5},
      {315, 0, 5, 5},
      {180, 0, 5, 5},
  };
  for (const auto& c : cases) {
    // The share falls evenly from 1 upright to 0 at 30 degrees on either side, with 345 counting
    // as 15. At 27 degrees it is 0.1, and 25 * 0.1 = 2.5 is raised to the lowest score, 5.
    const float p = _MinigameScene::GetPercentFromAnimation(c.angle);
    EXPECT_NEAR(p, c.percentage, 1e-5) << c.angle;
    EXPECT_NEAR(_MinigameScene::ScoreOf(row, p), c.score, 1e-4) << c.angle;
    EXPECT_NEAR(_MinigameScene::ScoreOf(lowCap, p), c.cappedScore, 1e-4) << c.angle;
  }
  // A raised perfect score changes nothing once the cap holds the score.
  const _MinigameMachineLocalData boosted{{5, 27.5f}, 20, 1};
  EXPECT_FLOAT_EQ(_MinigameScene::ScoreOf(boosted, 1), _MinigameScene::ScoreOf(lowCap, 1));
}

TEST(MachineRules, TheBarSpeedFallsBackOutsideItsRange) {
  const struct {
    float speed, bar;
  } cases[] = {{0.5f, 0.5f}, {3, 3}, {3.01f, 0.25f}, {0, 0.25f}, {-1, 0.25f}, {100, 0.25f}};
  // Speeds above 0 up to and including 3 pass unchanged; anything else becomes 0.25.
  for (const auto& c : cases) EXPECT_FLOAT_EQ(_MinigameScene::BarSpeed(c.speed), c.bar) << c.speed;
}

TEST(MachineRules, TheBarShowsThePerfectScoreInHundredths) {
  const struct {
    float perfect;
    int text;
  } cases[] = {{25, 2500}, {25.6f, 2560}, {7.999f, 800}, {0.125f, 12}, {0.375f, 38}};
  // Hundredths are rounded, with halves going to the even number: 12.5 gives 12 and 37.5 gives 38.
  for (const auto& c : cases) EXPECT_EQ(_MinigameScene::PerfectScoreText(c.perfect), c.text) << c.perfect;
  EXPECT_EQ(_MinigameScene::FormatScore(750), "0750");
  EXPECT_EQ(_MinigameScene::FormatScore(0), "0000");
}

TEST(MachineRules, TheReelsCutTheScoreToTwoAndTwoDigits) {
  const struct {
    float score;
    int value;
  } cases[] = {{7.5f, 750},    {12.345f, 1234}, {7, 700},      {7.999f, 799}, {0.05f, 5},
               {99.99f, 9999}, {30, 3000},      {0.5f, 50},    {10.01f, 1001}};
  // Unlike the bar's text, the reels cut: 7.999 shows 799 here but 800 there. The float nearest
  // 99.99 lies just below it, yet must still show 9999, so a change to the arithmetic's precision
  // can break this case.
  for (const auto& c : cases) EXPECT_EQ(Machines::DigitsValue(Machines::ReelDigits(c.score)), c.value) << c.score;
  // Digits run from the tens down to the hundredths, with a leading zero kept.
  EXPECT_EQ(Machines::ReelDigits(7.5f), (std::array<int, 4>{0, 7, 5, 0}));
}

}  // namespace
