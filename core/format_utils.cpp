/*
 * Splits packed text into views and parses each piece strictly, so a number with anything left
 * over counts as a failure. The callers differ in how they fail: a bad pair becomes (0, 0), while
 * a bad list element throws.
 */
#include "core/format_utils.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/log.h"
#include "engine/strings.h"

namespace {

// Gives one part more than there are separators, so empty text yields one empty part. The parts
// point into value's memory and must not outlive it.
std::vector<std::string_view> Split(std::string_view value, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto at = value.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(value.substr(start));
      return parts;
    }
    parts.push_back(value.substr(start, at - start));
    start = at + 1;
  }
}
}  // namespace

bool FormatUtils::TryParseFloat(std::string_view text, float& out) {
  text = engine::Trim(text);
  // from_chars does not accept a leading plus sign.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  float value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Rejects "1.5x" for its unread tail, and "inf" and "nan", which from_chars would accept. The
  // caller's out keeps its old value on failure.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

bool FormatUtils::TryParseInt(std::string_view text, int& out) {
  text = engine::Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12.0" fails on its tail and 3000000000 on the range of int.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

engine::Vec2 FormatUtils::StringToVector2(std::string_view value) {
  auto parts = Split(value, ':');
  if (parts.size() != 2) parts = Split(value, ';');
  // "1:2:3" ends here without a log line, whereas "a:b" reaches the warning below.
  if (parts.size() != 2) return {0, 0};
  float x = 0, y = 0;
  if (!TryParseFloat(parts[0], x) || !TryParseFloat(parts[1], y)) {
    engine::Log::Warning("[FormatUtils] Not a pair of numbers: '{}'", value);
    return {0, 0};
  }
  return {x, y};
}

// Empty text throws too, because Split hands over one empty part.
std::vector<int> FormatUtils::StringToListInt(std::string_view value) {
  std::vector<int> out;
  for (std::string_view part : Split(value, ':')) {
    int n = 0;
    if (!TryParseInt(part, n)) throw std::invalid_argument("not an integer: '" + std::string(part) + "'");
    out.push_back(n);
  }
  return out;
}

std::vector<std::string> FormatUtils::StringToListString(std::string_view value) {
  std::vector<std::string> out;
  for (std::string_view part : Split(value, ':')) out.emplace_back(part);
  return out;
}
