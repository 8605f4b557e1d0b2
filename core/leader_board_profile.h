#pragma once
// One leaderboard entry: the rivals of the seed table and the player's own entries in the state.
#include <string>
#include <utility>

class LeaderBoardProfile {
 public:
  LeaderBoardProfile() = default;
  LeaderBoardProfile(std::string league_, std::string name_, int score_, std::string flag_)
      : league(std::move(league_)), name(std::move(name_)), score(score_), flag(std::move(flag_)) {}
  // "Bronze", "Player", 0, "us".
  static LeaderBoardProfile Default() { return LeaderBoardProfile("Bronze", "Player", 0, "us"); }

  std::string league;  // a LeagueIndex name
  std::string name;
  int score = 0;
  std::string flag;
};
