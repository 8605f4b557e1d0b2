// The league lists with the player merged in, the promotion distance and the league-up question,
// on a small table whose scores make each rule visible.
#include <gtest/gtest.h>

#include "fights/leader_board_manager.h"
#include "player_state_fixture.h"

namespace {

// Punch only. Bronze: 300, 200, 200, 100 (table order, not sorted); Silver_I: last 500;
// Silver_II: last 800; Gold_I: last 1000; Diamond_III..V: last 5000, 6000, 7000.
constexpr const char* kTable = R"({"Punch":[
  {"League":"Bronze","Name":"a","Score":200,"Flag":"us"},
  {"League":"Bronze","Name":"b","Score":300,"Flag":"us"},
  {"League":"Bronze","Name":"c","Score":200,"Flag":"us"},
  {"League":"Bronze","Name":"d","Score":100,"Flag":"us"},
  {"League":"Silver I","Name":"e","Score":600,"Flag":"us"},
  {"League":"Silver I","Name":"f","Score":500,"Flag":"us"},
  {"League":"Silver II","Name":"g","Score":800,"Flag":"us"},
  {"League":"Gold I","Name":"h","Score":1000,"Flag":"us"},
  {"League":"Diamond III","Name":"i","Score":5000,"Flag":"us"},
  {"League":"Diamond IV","Name":"j","Score":6000,"Flag":"us"},
  {"League":"Diamond V","Name":"k","Score":7000,"Flag":"us"}]})";

struct LeaderBoardManagerTest : PlayerStateFixture {
  LeaderBoardManager* manager_ = nullptr;

  LeaderBoardManagerTest() {
    manager_ = engine::GameObject::Create("LeaderBoardManager")->AddComponent<LeaderBoardManager>();
    EXPECT_TRUE(LeaderBoardDatabase::LoadFromText(kTable));
  }
  ~LeaderBoardManagerTest() override { LeaderBoardDatabase::LoadFromText(""); }
  LeaderBoardProfile& Mine() { return state_.lsLeaderBoardProfile[0]; }
  std::vector<std::string> Names(LeagueIndex league) {
    std::vector<std::string> names;
    for (const auto& p : manager_->GetLeaderBoardByLeague(LeaderBoardTitleIndex::Punch, league)->lsLeaderBoardProfiles)
      names.push_back(p.name);
    return names;
  }
};

TEST_F(LeaderBoardManagerTest, ThePlayerIsMergedOnceAndTheListSortsStablyByItsCurrentScores) {
  Mine().name = "me";
  Mine().score = 200;
  // Appended last, so the ties at 200 keep the rivals ahead.
  EXPECT_EQ(Names(LeagueIndex::Bronze), (std::vector<std::string>{"b", "a", "c", "me", "d"}));
  EXPECT_EQ(manager_->PlayerPosition(LeaderBoardTitleIndex::Punch, LeagueIndex::Bronze), 3);
  // A new best moves the same entry; it is not added twice.
  Mine().score = 250;
  EXPECT_EQ(Names(LeagueIndex::Bronze), (std::vector<std::string>{"b", "me", "a", "c", "d"}));
  EXPECT_EQ(manager_->PlayerPosition(LeaderBoardTitleIndex::Punch, LeagueIndex::Bronze), 1);
  // A rename shows in the merged entry.
  LeaderBoardManager::RenameFighter(state_, "Zoe", "de");
  EXPECT_EQ(Names(LeagueIndex::Bronze)[1], "Zoe");
  EXPECT_EQ(manager_->PlayerPosition(LeaderBoardTitleIndex::Punch, LeagueIndex::Silver_I), -1);
  // A board the table lacks has no league.
  EXPECT_EQ(manager_->GetLeaderBoardByLeague(LeaderBoardTitleIndex::Hammer, LeagueIndex::Bronze), nullptr);
}

TEST_F(LeaderBoardManagerTest, PromotionStopsAtTheFirstLeagueWhoseLastRivalHoldsThePlayer) {
  struct Case {
    LeagueIndex from;
    int score, step;
  } cases[] = {
      {LeagueIndex::Bronze, 500, 1},        // ties the last of Silver_I
      {LeagueIndex::Bronze, 501, 2},        // past Silver_I, held by Silver_II
      {LeagueIndex::Bronze, 1001, 12},      // the empty leagues between hold nobody: held by Diamond_III
      {LeagueIndex::Diamond_IV, 99999, 1},  // always one
      {LeagueIndex::Diamond_III, 99999, 2},
      {LeagueIndex::Diamond_III, 6000, 1},
      {LeagueIndex::Diamond_V, 99999, 0},  // nothing above
  };
  for (const Case& c : cases) {
    Mine().score = c.score;
    EXPECT_EQ(manager_->GetNumberLeagueCanIncrease(LeaderBoardTitleIndex::Punch, c.from), c.step)
        << static_cast<int>(c.from) << " " << c.score;
  }
}

TEST_F(LeaderBoardManagerTest, ALeagueUpNeedsABestAboveEveryScoreOfTheLeague) {
  const auto can = [this](LeagueIndex league, int best) {
    return manager_->IsHasLeagueCanIncrease(LeaderBoardTitleIndex::Punch, league, best);
  };
  EXPECT_FALSE(can(LeagueIndex::Bronze, 300));
  EXPECT_TRUE(can(LeagueIndex::Bronze, 301));
  EXPECT_FALSE(can(LeagueIndex::Diamond_V, 1000000));
  EXPECT_FALSE(can(LeagueIndex::COUNT, 1000000));
  // Once merged, the player's own best counts too.
  Mine().score = 400;
  manager_->GetLeaderBoardByLeague(LeaderBoardTitleIndex::Punch, LeagueIndex::Bronze);
  EXPECT_FALSE(can(LeagueIndex::Bronze, 400));
  EXPECT_TRUE(can(LeagueIndex::Bronze, 401));
  EXPECT_FALSE(manager_->IsHasLeagueCanIncrease(LeaderBoardTitleIndex::Trivia, LeagueIndex::Bronze, 1));
}

TEST_F(LeaderBoardManagerTest, ARenameReachesEveryBoardAndTheFighter) {
  LeaderBoardManager::RenameFighter(state_, "Zoe", "de");
  for (const LeaderBoardProfile& p : state_.lsLeaderBoardProfile) {
    EXPECT_EQ(p.name, "Zoe");
    EXPECT_EQ(p.flag, "de");
  }
  EXPECT_EQ(state_.BattleMCName, "Zoe");
  EXPECT_EQ(state_.BattleMCFlag, "de");
  LeaderBoardManager::RenameFighter(state_, "Ann", "");  // no flag chosen: the flag stays
  EXPECT_EQ(state_.lsLeaderBoardProfile[3].flag, "de");
  EXPECT_EQ(LeaderBoardManager::LeagueDisplayName(LeagueIndex::Silver_II), "Silver II League");
}

}  // namespace
