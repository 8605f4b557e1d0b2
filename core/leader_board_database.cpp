/*
 * Loads a JSON document of rivals into a static map of boards, each holding a list of leagues with
 * their profiles, and answers lookups from that map. The load clears the map first, then files
 * each rival under the league its text names. League lists are built with a slot for every enum
 * value, so a lookup indexes directly by league. The player's own profiles are a separate list
 * owned by the caller, which the load only tops up.
 */
#include "core/leader_board_database.h"

#include <algorithm>
#include <array>

#include "core/table_reader.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {
// The position is the enum value and the text is also the document key, so the order must match
// LeaderBoardTitleIndex.
constexpr std::array<const char*, 4> kBoards = {"Punch", "Hammer", "Trivia", "Submain"};
constexpr std::array<const char*, 16> kLeagues = {
    "Bronze",       "Silver_I",     "Silver_II",   "Gold_I",      "Gold_II",     "Gold_III",
    "Sapphire_I",   "Sapphire_II",  "Sapphire_III", "Sapphire_IV", "Diamond_I",  "Diamond_II",
    "Diamond_III",  "Diamond_IV",   "Diamond_V",   "COUNT"};
constexpr std::size_t kOwnProfiles = 4;
}  // namespace

std::string_view ToString(LeaderBoardTitleIndex board) {
  const auto index = static_cast<std::size_t>(board);
  return index < kBoards.size() ? kBoards[index] : "";
}

std::string_view ToString(LeagueIndex league) {
  const auto index = static_cast<std::size_t>(league);
  return index < kLeagues.size() ? kLeagues[index] : "";
}

// "COUNT" is in the name table, so it parses too, as league 15.
std::optional<LeagueIndex> ParseLeagueIndex(std::string_view text) {
  for (std::size_t i = 0; i < kLeagues.size(); ++i) {
    if (text == kLeagues[i]) return static_cast<LeagueIndex>(i);
  }
  return std::nullopt;
}

void LeaderBoardDatabase::LoadDatabase(const std::string& name, std::vector<LeaderBoardProfile>* ownProfiles) {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  const std::optional<std::string> text = engine ? engine->resources().LoadText(name) : std::nullopt;
  if (!text) engine::Log::Error("[LeaderBoardDatabase] No built-in table '{}'; no leaderboard is loaded", name);
  // A missing document goes on as empty text, which clears the boards and counts as success, so
  // only the first error is logged.
  if (!LoadFromText(text.value_or(""))) {
    engine::Log::Error("[LeaderBoardDatabase] Table '{}' cannot be read; no leaderboard is loaded", name);
  }
  if (ownProfiles) CompleteOwnProfiles(*ownProfiles);
}

bool LeaderBoardDatabase::LoadFromText(const std::string& text) {
  dicLeaderBoardMinigames.clear();
  if (text.empty()) return true;
  std::optional<TableReader::Json> doc = TableReader::Parse("LeaderBoard", text);
  if (!doc || !doc->is_object()) return false;

  for (std::size_t b = 0; b < kBoards.size(); ++b) {
    const auto rivals = doc->find(kBoards[b]);
    if (rivals == doc->end()) continue;
    LeaderBoardMiniGame board;
    board.leaderBoardTitleIndex = static_cast<LeaderBoardTitleIndex>(b);
    for (std::size_t l = 0; l < kLeagues.size(); ++l) {
      board.lsLeaderBoardLeagues.push_back(LeaderBoardLeague{static_cast<LeagueIndex>(l), {}});
    }
    if (rivals->is_array()) {
      for (const auto& rival : *rivals) {
        std::string league = TableReader::TextOr(rival, "League");
        // The document may write "Silver I"; the names in kLeagues use underscores, so this
        // becomes "Silver_I".
        std::replace(league.begin(), league.end(), ' ', '_');
        const std::optional<LeagueIndex> index = ParseLeagueIndex(league);
        if (!index) {
          engine::Log::Warning("[LeaderBoardDatabase] Rival in unknown league '{}' skipped", league);
          continue;
        }
        board.lsLeaderBoardLeagues[static_cast<std::size_t>(*index)].lsLeaderBoardProfiles.emplace_back(
            league, TableReader::TextOr(rival, "Name"), TableReader::Int(rival, "Score"),
            TableReader::TextOr(rival, "Flag"));
      }
    }
    dicLeaderBoardMinigames[board.leaderBoardTitleIndex] = std::move(board);
  }
  return true;
}

void LeaderBoardDatabase::CompleteOwnProfiles(std::vector<LeaderBoardProfile>& profiles) {
  if (profiles.empty()) {
    profiles.assign(kOwnProfiles, LeaderBoardProfile::Default());
    return;
  }
  // Taken by value because emplace_back can reallocate the vector, which would leave a reference
  // to the front element dangling.
  const LeaderBoardProfile first = profiles.front();
  while (profiles.size() < kOwnProfiles) profiles.emplace_back("Bronze", first.name, 0, first.flag);
}

// The pointer leads into the static map, so it must not be kept across a reload, which clears that
// map.
LeaderBoardLeague* LeaderBoardDatabase::GetLeaderBoardByLeague(LeaderBoardTitleIndex leaderBoardTitleIndex,
                                                               LeagueIndex leagueIndex) {
  const auto board = dicLeaderBoardMinigames.find(leaderBoardTitleIndex);
  if (board == dicLeaderBoardMinigames.end()) return nullptr;
  const auto position = static_cast<std::size_t>(leagueIndex);
  auto& leagues = board->second.lsLeaderBoardLeagues;
  return position < leagues.size() ? &leagues[position] : nullptr;
}
