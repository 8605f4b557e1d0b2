#pragma once
// Shared reading rules of the data-table documents: JSON kept in document order, values read as
// text or numbers, and row ids written as integer text.
#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "engine/log.h"

class TableReader {
 public:
  using Json = nlohmann::ordered_json;

  // The parsed document, or nothing (logged with `table`) when the text is not JSON.
  static std::optional<Json> Parse(std::string_view table, const std::string& text);

  // A member as text: strings as they are, numbers and booleans as their JSON text; nothing when
  // the member is absent or null.
  static std::optional<std::string> Text(const Json& row, const char* key);
  // A member as text, "" when absent.
  static std::string TextOr(const Json& row, const char* key);
  // A number member, `fallback` when absent or not a number (a numeric string is accepted).
  static double Number(const Json& row, const char* key, double fallback = 0);
  static int Int(const Json& row, const char* key, int fallback = 0);
  static bool Bool(const Json& row, const char* key, bool fallback = false);

  // A member name holding an integer ("12"); nothing for any other text.
  static std::optional<int> IntegerName(std::string_view name);
  // An integer, or a decimal number cut to its integer part ("4.0" -> 4, "4.7" -> 4).
  static std::optional<int> TruncatedInteger(std::string_view text);

  // Reads a document that is one object of rows, in document order: `build(memberName, value)`
  // makes one row or throws for a broken row. An empty text is an empty table; a text that is not
  // a JSON object, or any broken row, rejects the whole document (false, `rows` left empty), so
  // the loader can fall back to another copy instead of keeping half a table.
  template <typename Rows, typename Build>
  static bool ReadRows(std::string_view table, const std::string& text, Rows& rows, Build build) {
    rows.clear();
    if (text.empty()) return true;
    std::optional<Json> doc = Parse(table, text);
    if (!doc) return false;
    if (!doc->is_object()) {
      engine::Log::Error("[DatabaseManager] Table '{}' is not a JSON object", table);
      return false;
    }
    for (const auto& [name, value] : doc->items()) {
      try {
        build(name, value);
      } catch (const std::exception& e) {
        engine::Log::Error("[DatabaseManager] Row '{}' of table '{}' is broken: {}", name, table, e.what());
        rows.clear();
        return false;
      }
    }
    return true;
  }
};
