/*
 * Gives two small enums fixed names that are also usable at compile time; a value outside the
 * listed ones yields an empty view.
 */
#pragma once
// The kinds of timing fight and the rating-prompt context a won fight leaves.
#include <string_view>

enum class MinigameType { Boss = 0, Punch = 1, BossBattlePass = 2 };

constexpr std::string_view ToString(MinigameType type) {
  switch (type) {
    case MinigameType::Boss: return "Boss";
    case MinigameType::Punch: return "Punch";
    case MinigameType::BossBattlePass: return "BossBattlePass";
  }
  return {};
}

// The numbers differ from MinigameType, where Punch is 1 and Boss 0, so a plain cast between the
// two would swap them.
enum class ReviewMinigameType { Punch = 0, Boss = 1, BattlePass = 2 };

constexpr std::string_view ToString(ReviewMinigameType type) {
  switch (type) {
    case ReviewMinigameType::Punch: return "Punch";
    case ReviewMinigameType::Boss: return "Boss";
    case ReviewMinigameType::BattlePass: return "BattlePass";
  }
  return {};
}
