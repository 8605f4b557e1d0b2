#pragma once
// Small text helpers shared by the engine, the game and the driver.
#include <string>
#include <string_view>

namespace engine {

// `s` without the white space (space, tab, line breaks, form feed, vertical tab) at its ends.
constexpr std::string_view Trim(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const auto first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// `text` with every `from` replaced by `to`, left to right (a replacement is not searched again).
inline std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  if (from.empty()) return text;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace engine
