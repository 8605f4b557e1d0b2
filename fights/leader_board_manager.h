#pragma once
// Leagues and leaderboards: the start hook loads the seed table, "config_leaderboard" tunes the
// board, and the player's own profile of a board is merged into a league when that league shows.
//
// The player's entry in a league's list is a copy of the saved profile that follows it: every
// reading refreshes it from the state first, so the list always ranks the player's current best.
// Which entry is the player's is kept here, per board and league, for the run (after a promotion
// the entry stays in the old league until the next start, as the board shows it then).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "core/leader_board_database.h"
#include "core/singleton.h"

class GameState;

class LeaderBoardManager : public Singleton<LeaderBoardManager> {
 public:
  // Start hook: the built-in table "LeaderBoard", which also gives the player four profiles.
  void LoadingStartGame();
  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr);

  // That league of the table with the player merged in and the list ordered by score, highest
  // first, equal scores keeping their order. nullptr when the table lacks the board or league.
  LeaderBoardLeague* GetLeaderBoardByLeague(LeaderBoardTitleIndex title, LeagueIndex league);
  // Position of the player's entry in that league's list; -1 when not merged there.
  int PlayerPosition(LeaderBoardTitleIndex title, LeagueIndex league) const;
  // How many leagues a promotion from `league` rises; never past Diamond_V.
  int GetNumberLeagueCanIncrease(LeaderBoardTitleIndex title, LeagueIndex league);
  // Whether a best of `scoreMax` would take the player to the top of `league` and so promote.
  bool IsHasLeagueCanIncrease(LeaderBoardTitleIndex title, LeagueIndex league, int scoreMax);

  // The player's saved profile of `title` (nullptr without a state or profile) and the league it
  // names (nullopt when its text is not a league name).
  static LeaderBoardProfile* PlayerProfile(LeaderBoardTitleIndex title);
  static std::optional<LeagueIndex> PlayerLeague(LeaderBoardTitleIndex title);
  // A rename from any screen: every board profile and the battle-pass fighter take the name and
  // flag (a flag code other than two letters keeps the saved one); the state is saved.
  static void RenameFighter(GameState& state, const std::string& name, const std::string& flagCode);

  // "{0} League" with "_" shown as " ".
  static std::string LeagueDisplayName(LeagueIndex league);

  int GetLimitLengthName() const { return limitName; }
  bool EnableLeaderBoard() const { return enable; }
  float GetTimerSlowAnimMoveLeaderBoard() const { return timerSlowAnim; }
  float GetTimerFastAnimMoveLeaderBoard() const { return timerFastAnim; }
  int GetNumberSlotRankSlowAnim() const { return numberSlotRankSlowAnim; }

  bool enable = true;
  int limitName = 15;
  float timerSlowAnim = 0.2f;
  float timerFastAnim = 0.2f;
  int numberSlotRankSlowAnim = 5;

 private:
  using Key = std::pair<LeaderBoardTitleIndex, LeagueIndex>;
  // The league's list with the player's entry refreshed from the state; nullptr as above.
  LeaderBoardLeague* Refreshed(LeaderBoardTitleIndex title, LeagueIndex league);
  std::map<Key, std::size_t> playerEntry_;
};
