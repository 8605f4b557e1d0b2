#pragma once
// The fixed cast of rivals of the four leaderboards, per board and league, read from the built-in
// document "LeaderBoard" (never from the configuration bundle).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/leader_board_profile.h"

enum class LeaderBoardTitleIndex { Punch = 0, Hammer = 1, Trivia = 2, Submain = 3 };
std::string_view ToString(LeaderBoardTitleIndex board);

enum class LeagueIndex {
  Bronze = 0,
  Silver_I = 1,
  Silver_II = 2,
  Gold_I = 3,
  Gold_II = 4,
  Gold_III = 5,
  Sapphire_I = 6,
  Sapphire_II = 7,
  Sapphire_III = 8,
  Sapphire_IV = 9,
  Diamond_I = 10,
  Diamond_II = 11,
  Diamond_III = 12,
  Diamond_IV = 13,
  Diamond_V = 14,
  COUNT = 15,
};
std::string_view ToString(LeagueIndex league);
std::optional<LeagueIndex> ParseLeagueIndex(std::string_view text);

struct LeaderBoardLeague {
  LeagueIndex leagueIndex = LeagueIndex::Bronze;
  std::vector<LeaderBoardProfile> lsLeaderBoardProfiles;
};

struct LeaderBoardMiniGame {
  LeaderBoardTitleIndex leaderBoardTitleIndex = LeaderBoardTitleIndex::Punch;
  // One league per LeagueIndex value, COUNT included, so the position is the league's value.
  std::vector<LeaderBoardLeague> lsLeaderBoardLeagues;
};

class LeaderBoardDatabase {
 public:
  // Reads the built-in document `name`; when `ownProfiles` is given (the player state's
  // lsLeaderBoardProfile), makes sure it holds one profile per board.
  static void LoadDatabase(const std::string& name, std::vector<LeaderBoardProfile>* ownProfiles = nullptr);
  static bool LoadFromText(const std::string& text);
  // Empty: four default profiles. One to three: padded to four with Bronze, score-0 copies of the
  // first profile's name and flag. Four or more: unchanged.
  static void CompleteOwnProfiles(std::vector<LeaderBoardProfile>& profiles);

  // The table's own record of that board and league; nullptr when the document has no such
  // board or the league is out of range.
  static LeaderBoardLeague* GetLeaderBoardByLeague(LeaderBoardTitleIndex leaderBoardTitleIndex,
                                                   LeagueIndex leagueIndex);
  static const std::map<LeaderBoardTitleIndex, LeaderBoardMiniGame>& Boards() { return dicLeaderBoardMinigames; }

 private:
  static inline std::map<LeaderBoardTitleIndex, LeaderBoardMiniGame> dicLeaderBoardMinigames;
};
