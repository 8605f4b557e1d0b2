// The leaderboards as a player meets them: the trophy on the main screen opens the boards with the
// player among the rivals; a better result climbs the player's row at the configured pace and a
// climb to the top promotes; a rename shows on every board.
#include <gtest/gtest.h>

#include <sstream>

#include "core/game_state.h"
#include "fights/leader_board_manager.h"
#include "support/scenario_test.h"
#include "ui/menu_manager.h"

namespace {

struct LeaderBoardScenario : ScenarioTest {
  // The names of the shown rows of the open board, top first.
  std::vector<std::string> Rows(cavolta::Driver& driver, const std::string& what = "Name") {
    std::vector<std::string> rows;
    std::istringstream screen(Screen(driver));
    const std::string marker = "/" + what + ": ";
    for (std::string line; std::getline(screen, line);) {
      if (line.find("leaderBoard") == std::string::npos || line.find("/Content/") == std::string::npos) continue;
      const auto at = line.find(marker);
      if (at != std::string::npos) rows.push_back(line.substr(at + marker.size()));
    }
    return rows;
  }
  int PlayerRank(cavolta::Driver& driver, const std::string& name = "PLAYER") {
    const auto rows = Rows(driver);
    const auto it = std::find(rows.begin(), rows.end(), name);
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
  }
  // What a punch-machine game ends with: its leaderboard with the new best, opened by itself.
  static void PunchGameEndsWith(int best) {
    MenuManager::Instance()->DisplayLeaderBoard(LeaderBoardTitleIndex::Punch, LeagueIndex::Bronze, best, best, true,
                                                [] {}, true);
  }
};

TEST_F(LeaderBoardScenario, TheTrophyShowsThePlayerAmongTheRivalsHighestFirstOnEveryBoard) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 3", "click BtnLeaderBoards", "wait 2"});
  EXPECT_EQ(Rows(driver), (std::vector<std::string>{"LINA", "NOAH", "SAM", "MIA", "ALEX", "PLAYER"}));
  EXPECT_EQ(Rows(driver, "Score"), (std::vector<std::string>{"360", "320", "280", "240", "200", "0"}));
  EXPECT_NE(Screen(driver).find("League: Bronze League"), std::string::npos);
  Run(driver, {"click TabHammer", "wait 2"});
  EXPECT_EQ(Rows(driver), (std::vector<std::string>{"MAX", "NORA", "FINN", "AVA", "LEO", "PLAYER"}));
  Run(driver, {"click CloseLeaderBoard", "wait 1"});
  EXPECT_TRUE(Rows(driver).empty());
}

TEST_F(LeaderBoardScenario, ABetterBestClimbsOneRowAtATimeAtTheConfiguredPace) {
  // Two rows to pass in 2 s: one a second, after the 1-s fade.
  cavolta::Driver driver(OnlineOptions(R"({"config_leaderboard": {"timerSlowAnim": 2}})"), out, err);
  Start(driver);
  Run(driver, {"wait 8"});
  PunchGameEndsWith(250);
  EXPECT_EQ(PlayerRank(driver), 5);
  Run(driver, {"wait 1.5"});
  EXPECT_EQ(PlayerRank(driver), 5);
  Run(driver, {"wait 1"});
  EXPECT_EQ(PlayerRank(driver), 4);
  Run(driver, {"wait 1"});
  EXPECT_EQ(PlayerRank(driver), 3);
  EXPECT_EQ(Rows(driver), (std::vector<std::string>{"LINA", "NOAH", "SAM", "PLAYER", "MIA", "ALEX"}));
  EXPECT_EQ(State().lsLeaderBoardProfile[0].score, 250);
  // Two places up is no promotion: the board stays and the league with it.
  Run(driver, {"wait 3"});
  EXPECT_EQ(PlayerRank(driver), 3);
  EXPECT_EQ(State().lsLeaderBoardProfile[0].league, "Bronze");

  // A result below the best neither climbs nor lowers the best.
  Run(driver, {"click CloseLeaderBoard", "wait 1"});
  PunchGameEndsWith(100);
  Run(driver, {"wait 4"});
  EXPECT_EQ(PlayerRank(driver), 3);
  EXPECT_EQ(State().lsLeaderBoardProfile[0].score, 250);
}

TEST_F(LeaderBoardScenario, AClimbToTheTopPromotesAndTheNextShowingIsTheNewLeague) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 3"});
  PunchGameEndsWith(400);  // above all of Bronze, below the last of Silver I
  Run(driver, {"wait 2"});
  EXPECT_EQ(Screen(driver).find("newLeaguePopup"), std::string::npos);
  Run(driver, {"wait 2"});
  const std::string shown = Screen(driver);
  EXPECT_NE(shown.find("newLeaguePopup(Clone)/NextLeague: Silver I"), std::string::npos) << shown;
  EXPECT_EQ(State().lsLeaderBoardProfile[0].league, "Silver_I");
  EXPECT_TRUE(Rows(driver).empty());  // the board closed for the promotion

  Run(driver, {"click Close", "wait 1", "click BtnLeaderBoards", "wait 2"});
  EXPECT_NE(Screen(driver).find("League: Silver I League"), std::string::npos);
  EXPECT_EQ(Rows(driver, "Score"), (std::vector<std::string>{"660", "620", "580", "540", "500", "400"}));
}

TEST_F(LeaderBoardScenario, ARenameFromTheBoardShowsOnEveryBoardAndOnTheFighter) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 3", "click BtnLeaderBoards", "wait 2", "click ChangeName", "wait 1", "type InputName Slugger",
               "click ConfirmName", "wait 2"});
  EXPECT_EQ(PlayerRank(driver, "SLUGGER"), 5);
  for (const char* tab : {"TabHammer", "TabTrivia", "TabSubmain", "TabPunch"}) {
    Run(driver, {std::string("click ") + tab, "wait 2"});
    EXPECT_EQ(PlayerRank(driver, "SLUGGER"), 5) << tab;
  }
  EXPECT_EQ(State().BattleMCName, "Slugger");
  for (const LeaderBoardProfile& profile : State().lsLeaderBoardProfile) EXPECT_EQ(profile.name, "Slugger");
}

TEST_F(LeaderBoardScenario, ARenameOnTheVersusScreenShowsThereAndOnTheBoards) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 3"});
  // What the battle-pass screen's fight button opens for its first rung.
  MenuManager::Instance()->ShowVSPopup(1);
  Run(driver, {"wait 1.5"});
  EXPECT_NE(Screen(driver).find("NextMatch/Label: NEXT MATCH"), std::string::npos);
  EXPECT_EQ(Screen(driver).find("EnemyProfile/Name: Rocco"), std::string::npos);
  Run(driver, {"wait 2"});
  EXPECT_NE(Screen(driver).find("EnemyProfile/Name: Rocco"), std::string::npos);
  Run(driver, {"click ChangeFighterName", "wait 1", "type InputName Slugger", "click ConfirmName", "wait 2"});
  EXPECT_NE(Screen(driver).find("UserProfile/Name: Slugger"), std::string::npos);
  Run(driver, {"click TapToContinue", "wait 1", "click BtnLeaderBoards", "wait 2"});
  EXPECT_EQ(PlayerRank(driver, "SLUGGER"), 5);
  Run(driver, {"click TabTrivia", "wait 2"});
  EXPECT_EQ(PlayerRank(driver, "SLUGGER"), 5);

  // The won fight's victory screen answers its continue once.
  Run(driver, {"click CloseLeaderBoard", "wait 1"});
  int continued = 0;
  MenuManager::Instance()->ShowResultWinVS([&continued] { ++continued; }, [] {});
  Run(driver, {"wait 1", "click WinVSContinue", "wait 1"});
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(Screen(driver).find("VICTORY!"), std::string::npos);
}

}  // namespace
