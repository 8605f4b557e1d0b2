/*
 * Reads table values leniently: a missing member or one of the wrong kind gives the caller's
 * fallback, not an error. The getters first check that the row is an object, so a broken row reads
 * as all fallbacks. Int sends decimals and strings through TruncatedInteger, which tries
 * IntegerName and then ParseDouble.
 */
#include "core/table_reader.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/format_utils.h"
#include "engine/json_parse.h"
#include "engine/log.h"

namespace {
// Invariant-culture decimal parse of the whole text.
bool ParseDouble(std::string_view text, double& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // std::from_chars does not accept a leading plus sign, so it is removed here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "1,5" stops at the comma and fails. The finite test is needed
  // because from_chars also accepts "inf" and "nan".
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}
}  // namespace

std::optional<TableReader::Json> TableReader::Parse(std::string_view table, const std::string& text) {
  Json doc = engine::ParseOrderedJson(text);
  if (doc.is_discarded()) {
    engine::Log::Error("[DatabaseManager] Table '{}' is not valid JSON or nests too deep", table);
    return std::nullopt;
  }
  return doc;
}

std::optional<std::string> TableReader::Text(const Json& row, const char* key) {
  if (!row.is_object()) return std::nullopt;
  const auto it = row.find(key);
  if (it == row.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  // Nested arrays and objects also come back as their JSON text.
  return it->dump();
}

std::string TableReader::TextOr(const Json& row, const char* key) { return Text(row, key).value_or(""); }

double TableReader::Number(const Json& row, const char* key, double fallback) {
  if (!row.is_object()) return fallback;
  const auto it = row.find(key);
  if (it == row.end()) return fallback;
  if (it->is_number()) {
    const double value = it->get<double>();
    return std::isfinite(value) ? value : fallback;
  }
  double value = 0;
  if (it->is_string() && ParseDouble(it->get<std::string>(), value)) return value;
  return fallback;
}

int TableReader::Int(const Json& row, const char* key, int fallback) {
  if (!row.is_object()) return fallback;
  const auto it = row.find(key);
  if (it == row.end()) return fallback;
  if (it->is_number_integer()) {
    const auto value = it->get<long long>();
    // The range is tested before narrowing, so 3000000000 gives the fallback and not a wrapped
    // int.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(value);
  }
  if (it->is_number()) return TruncatedInteger(it->dump()).value_or(fallback);
  if (it->is_string()) return TruncatedInteger(it->get<std::string>()).value_or(fallback);
  return fallback;
}

// Only a JSON boolean counts; 1 or "true" gives the fallback.
bool TableReader::Bool(const Json& row, const char* key, bool fallback) {
  if (!row.is_object()) return fallback;
  const auto it = row.find(key);
  if (it == row.end() || !it->is_boolean()) return fallback;
  return it->get<bool>();
}

std::optional<int> TableReader::IntegerName(std::string_view name) {
  int value = 0;
  if (!FormatUtils::TryParseInt(name, value)) return std::nullopt;
  return value;
}

std::optional<int> TableReader::TruncatedInteger(std::string_view text) {
  if (auto whole = IntegerName(text)) return whole;
  double value = 0;
  if (!ParseDouble(text, value)) return std::nullopt;
  const double cut = std::trunc(value);
  // The test follows the cut, so 2147483647.9 still fits as 2147483647 while 2147483648 gives
  // nothing. Converting a double outside the range of int would be undefined.
  if (cut < std::numeric_limits<int>::min() || cut > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(cut);
}
