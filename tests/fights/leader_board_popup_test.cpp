// The leaderboard popup's climb: its step times, ties, a player already on top, and the top of the
// last league, on the popup from its template.
#include <gtest/gtest.h>

#include "fights/leader_board_manager.h"
#include "fights/leader_board_popup_menu.h"
#include "player_state_fixture.h"

namespace {

TEST(LeaderBoardClimb, StepTimesSlowDownForTheLastRowsOfALongClimb) {
  const struct {
    int distance, slow;
    float total;
    std::vector<float> expected;
  } cases[] = {
      {3, 5, 0.3f, {0.1f, 0.1f, 0.1f}},  // 7 -> 4: T / 3 each
      {5, 5, 1.0f, {0.2f, 0.2f, 0.2f, 0.2f, 0.2f}},
      {2, 0, 1.0f, {0.5f, 0.5f}},  // no slow rows configured
      {1, 5, -1.0f, {0.0f}},       // a negative total is no time
      {0, 5, 1.0f, {}},
  };
  for (const auto& c : cases) {
    const std::vector<float> times = LeaderBoardPopupMenu::StepTimes(c.distance, c.slow, c.total);
    ASSERT_EQ(times.size(), c.expected.size()) << c.distance;
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], c.expected[i], 1e-6) << c.distance;
  }
  // 20 -> 0 with N = 5: 15 steps of T / 25, then 5 of T / 5.
  const std::vector<float> times = LeaderBoardPopupMenu::StepTimes(20, 5, 1.0f);
  ASSERT_EQ(times.size(), 20u);
  for (int i = 0; i < 15; ++i) EXPECT_NEAR(times[i], 1.0f / 25, 1e-6);
  for (int i = 15; i < 20; ++i) EXPECT_NEAR(times[i], 1.0f / 5, 1e-6);
}

struct LeaderBoardPopupTest : PlayerStateFixture {
  LeaderBoardManager* manager_ = nullptr;
  LeaderBoardPopupMenu* popup_ = nullptr;

  LeaderBoardPopupTest() {
    manager_ = engine::GameObject::Create("LeaderBoardManager")->AddComponent<LeaderBoardManager>();
    EXPECT_TRUE(LeaderBoardDatabase::LoadFromText(R"({"Punch":[
      {"League":"Bronze","Name":"a","Score":300,"Flag":"us"},{"League":"Bronze","Name":"b","Score":200,"Flag":"us"},
      {"League":"Diamond V","Name":"c","Score":900,"Flag":"us"},{"League":"Diamond V","Name":"d","Score":800,"Flag":"us"}]})"));
    LeaderBoardPopupMenu::RegisterTemplates(engine_);
    engine::GameObject* popup = engine_.resources().Instantiate(LeaderBoardPopupMenu::kTemplatePath, nullptr);
    popup_ = popup ? popup->GetComponent<LeaderBoardPopupMenu>() : nullptr;
  }
  ~LeaderBoardPopupTest() override { LeaderBoardDatabase::LoadFromText(""); }
  int PlayerRow() const {
    const auto& items = popup_->Items();
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].Get() == popup_->PlayerItem()) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(LeaderBoardPopupTest, ATieIsNotPassedAndAPlayerOnTopDoesNotClimb) {
  ASSERT_NE(popup_, nullptr);
  popup_->OnSetup(LeaderBoardTitleIndex::Punch, LeagueIndex::Bronze, 200, 200, true, [] {}, true);
  engine_.RunFor(5);
  EXPECT_EQ(PlayerRow(), 2);  // level with b, below it
  EXPECT_FALSE(popup_->isIncreaseNewRank);
  EXPECT_TRUE(popup_->PlayerItem()->goNoRank->activeSelf());

  popup_->OnSetup(LeaderBoardTitleIndex::Punch, LeagueIndex::Bronze, 500, 500, true, [] {}, true);
  engine_.RunFor(5);
  EXPECT_EQ(PlayerRow(), 0);
  EXPECT_TRUE(popup_->isIncreaseNewRank);
  EXPECT_TRUE(popup_->isIncreaseNewLeague);

  // Already first: a higher best neither climbs nor promotes again; the no-rank marker shows.
  state_.lsLeaderBoardProfile[0].league = "Bronze";
  popup_->OnSetup(LeaderBoardTitleIndex::Punch, LeagueIndex::Bronze, 600, 600, true, [] {}, true);
  engine_.RunFor(5);
  EXPECT_EQ(PlayerRow(), 0);
  EXPECT_FALSE(popup_->isIncreaseNewRank);
  EXPECT_FALSE(popup_->isIncreaseNewLeague);
  EXPECT_TRUE(popup_->PlayerItem()->goNoRank->activeSelf());
  EXPECT_EQ(state_.lsLeaderBoardProfile[0].score, 600);
}

TEST_F(LeaderBoardPopupTest, TheTopOfTheLastLeagueIsANewRankButNoPromotion) {
  ASSERT_NE(popup_, nullptr);
  state_.lsLeaderBoardProfile[0].league = "Diamond_V";
  bool back = false;
  popup_->OnSetup(LeaderBoardTitleIndex::Punch, LeagueIndex::Diamond_V, 1000, 1000, true, [&back] { back = true; }, true);
  engine_.RunFor(5);
  EXPECT_EQ(PlayerRow(), 0);
  EXPECT_TRUE(popup_->isIncreaseNewRank);
  EXPECT_FALSE(popup_->isIncreaseNewLeague);
  EXPECT_FALSE(back);
  EXPECT_EQ(state_.lsLeaderBoardProfile[0].league, "Diamond_V");
}

TEST_F(LeaderBoardPopupTest, AProfileWhoseLeagueIsNoLeagueShowsThePlayerAloneAndNeverPromotes) {
  ASSERT_NE(popup_, nullptr);
  // What the minigames popup passes for a league text it cannot read.
  popup_->OnSetup(LeaderBoardTitleIndex::Punch, LeagueIndex::COUNT, 50, 50, false, [] {}, false);
  engine_.RunFor(5);
  ASSERT_EQ(popup_->Items().size(), 1u);
  EXPECT_EQ(PlayerRow(), 0);
  EXPECT_FALSE(popup_->isIncreaseNewLeague);
  EXPECT_FALSE(popup_->imgLeague->sprite.has_value());
  // A board the table lacks shows no rows at all.
  popup_->OnSetup(LeaderBoardTitleIndex::Hammer, LeagueIndex::Bronze, 50, 50, false, [] {}, false);
  EXPECT_TRUE(popup_->Items().empty());
}

}  // namespace
