/*
 * Keeps the player's own row inside the league tables held by LeaderBoardDatabase. playerEntry_
 * remembers, for each title and league, the index of that row; GetLeaderBoardByLeague adds it on
 * first use and sorts the table, while Refreshed copies the current profile over it before a table
 * is read. Loading the database must clear these indices first, as they refer to positions in the
 * old tables. The promotion checks work on the same tables but add no row themselves.
 */
#include "fights/leader_board_manager.h"

#include <algorithm>
#include <numeric>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/remote_config_reader.h"
#include "core/save_manager.h"
#include "engine/log.h"

namespace {
constexpr int kLastLeague = static_cast<int>(LeagueIndex::Diamond_V);

// Guards integers before they are used as a league; it relies on the values running from 0 to
// Diamond_V.
bool IsLeague(int value) { return value >= 0 && value <= kLastLeague; }
}  // namespace

void LeaderBoardManager::LoadingStartGame() {
  // A new table holds none of the player's entries.
  playerEntry_.clear();
  GameState* state = GameManager::CurrentState();
  LeaderBoardDatabase::LoadDatabase("LeaderBoard", state ? &state->lsLeaderBoardProfile : nullptr);
}

void LeaderBoardManager::RemoteConfigUpdate(bool isOnline, std::function<void()> finish) {
  RemoteConfigReader reader = RemoteConfigReader::ForKey("LeaderBoardManager", "config_leaderboard", isOnline);
  reader.Bool("enable", enable)
      .Int("limitName", limitName)
      .Float("timerSlowAnim", timerSlowAnim)
      .Float("timerFastAnim", timerFastAnim)
      .Int("numberSlotRankSlowAnim", numberSlotRankSlowAnim);
  reader.Save();
  if (finish) finish();
}

LeaderBoardProfile* LeaderBoardManager::PlayerProfile(LeaderBoardTitleIndex title) {
  GameState* state = GameManager::CurrentState();
  const auto index = static_cast<std::size_t>(title);
  // Profiles are stored in title order, so a short list yields null. The pointer leads into the
  // state's vector and does not survive a resize.
  if (!state || index >= state->lsLeaderBoardProfile.size()) return nullptr;
  return &state->lsLeaderBoardProfile[index];
}

std::optional<LeagueIndex> LeaderBoardManager::PlayerLeague(LeaderBoardTitleIndex title) {
  const LeaderBoardProfile* profile = PlayerProfile(title);
  return profile ? ParseLeagueIndex(profile->league) : std::nullopt;
}

std::string LeaderBoardManager::LeagueDisplayName(LeagueIndex league) {
  std::string text(ToString(league));
  // A name such as "Diamond_V" becomes "Diamond V League".
  std::replace(text.begin(), text.end(), '_', ' ');
  return text + " League";
}

LeaderBoardLeague* LeaderBoardManager::Refreshed(LeaderBoardTitleIndex title, LeagueIndex league) {
  LeaderBoardLeague* record = LeaderBoardDatabase::GetLeaderBoardByLeague(title, league);
  if (!record) return nullptr;
  const auto entry = playerEntry_.find({title, league});
  if (entry == playerEntry_.end()) return record;
  const LeaderBoardProfile* own = PlayerProfile(title);
  if (entry->second >= record->lsLeaderBoardProfiles.size() || !own) {
    // The table was read again under us: the entry is gone with it.
    playerEntry_.erase(entry);
    return record;
  }
  // Overwrites the row in place without sorting, so after a score change the order is right again
  // only once GetLeaderBoardByLeague has run.
  record->lsLeaderBoardProfiles[entry->second] = *own;
  return record;
}

LeaderBoardLeague* LeaderBoardManager::GetLeaderBoardByLeague(LeaderBoardTitleIndex title, LeagueIndex league) {
  LeaderBoardLeague* record = Refreshed(title, league);
  if (!record) {
    engine::Log::Warning("[LeaderBoardManager] No {} board in league {}", ToString(title), static_cast<int>(league));
    return nullptr;
  }
  auto& list = record->lsLeaderBoardProfiles;
  const Key key{title, league};
  if (!playerEntry_.contains(key)) {
    const LeaderBoardProfile* own = PlayerProfile(title);
    if (!own) return record;
    // Appended last, so with the stable sort below a new player row lands behind rivals of equal
    // score.
    list.push_back(*own);
    playerEntry_[key] = list.size() - 1;
  }
  // Sorts indices rather than profiles so the player's row can be followed. Scores 90, 70, 50 with
  // the player's 80 appended give the order 0, 3, 1, 2, and the player's index goes from 3 to 1.
  std::vector<std::size_t> order(list.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&list](std::size_t a, std::size_t b) { return list[a].score > list[b].score; });
  std::vector<LeaderBoardProfile> sorted;
  sorted.reserve(list.size());
  std::size_t& mine = playerEntry_[key];
  // order holds old positions, so mine must keep its old value until the loop ends.
  std::size_t newMine = mine;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] == mine) newMine = i;
    sorted.push_back(std::move(list[order[i]]));
  }
  mine = newMine;
  list = std::move(sorted);
  return record;
}

int LeaderBoardManager::PlayerPosition(LeaderBoardTitleIndex title, LeagueIndex league) const {
  const auto entry = playerEntry_.find({title, league});
  // Gives a position counted from 0, or -1 until GetLeaderBoardByLeague has placed the player in
  // that league.
  return entry == playerEntry_.end() ? -1 : static_cast<int>(entry->second);
}

int LeaderBoardManager::GetNumberLeagueCanIncrease(LeaderBoardTitleIndex title, LeagueIndex league) {
  const int from = static_cast<int>(league);
  if (!IsLeague(from) || from == kLastLeague) return 0;
  const LeaderBoardProfile* own = PlayerProfile(title);
  const int score = own ? own->score : 0;
  for (int k = 1; from + k <= kLastLeague; ++k) {
    // The last league is the ceiling and is returned without comparing scores.
    if (from + k == kLastLeague) return k;
    const LeaderBoardLeague* next = Refreshed(title, static_cast<LeagueIndex>(from + k));
    // A league without rivals cannot hold the player back.
    if (next && !next->lsLeaderBoardProfiles.empty() && score <= next->lsLeaderBoardProfiles.back().score) return k;
  }
  return kLastLeague - from;
}

bool LeaderBoardManager::IsHasLeagueCanIncrease(LeaderBoardTitleIndex title, LeagueIndex league, int scoreMax) {
  if (!IsLeague(static_cast<int>(league)) || league == LeagueIndex::Diamond_V) return false;
  const LeaderBoardLeague* record = Refreshed(title, league);
  if (!record) return false;
  for (const LeaderBoardProfile& profile : record->lsLeaderBoardProfiles)
    if (profile.score >= scoreMax) return false;
  return true;
}

void LeaderBoardManager::RenameFighter(GameState& state, const std::string& name, const std::string& flagCode) {
  state.BattleMCName = name;
  // A code of any other length leaves the old flag, which is then copied to the profiles with the
  // new name. Table rows pick both up at their next Refreshed.
  if (flagCode.size() == 2) state.BattleMCFlag = flagCode;
  for (LeaderBoardProfile& profile : state.lsLeaderBoardProfile) {
    profile.name = state.BattleMCName;
    profile.flag = state.BattleMCFlag;
  }
  if (SaveManager* save = SaveManager::InstanceOrNull()) save->SaveGame();
}
