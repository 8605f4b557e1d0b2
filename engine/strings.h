#pragma once
// Small text helpers shared by the engine, the game and the driver.
#include <string_view>

namespace engine {

// `s` without the white space (space, tab, line breaks, form feed, vertical tab) at its ends.
constexpr std::string_view Trim(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const auto first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

}  // namespace engine
