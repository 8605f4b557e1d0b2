#pragma once
// The minigames of the minigames menu and their cups.
#include <string_view>

enum class MiniGamesItemType { Hammer = 0, Punch = 1, Trivia = 2, Submain = 3 };

constexpr std::string_view ToString(MiniGamesItemType type) {
  switch (type) {
    case MiniGamesItemType::Hammer: return "Hammer";
    case MiniGamesItemType::Punch: return "Punch";
    case MiniGamesItemType::Trivia: return "Trivia";
    case MiniGamesItemType::Submain: return "Submain";
  }
  return {};
}
