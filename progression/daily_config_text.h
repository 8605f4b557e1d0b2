#pragma once
// Small reading rules shared by the daily features' configuration lists.
#include <string>
#include <string_view>

#include <vector>

#include "core/remote_config_reader.h"
#include "core/table_reader.h"
#include "engine/log.h"
#include "engine/engine.h"

namespace daily_config_text {

// A text without its surrounding double quotes ("\"Day 1\"" -> "Day 1").
inline std::string StripQuotes(std::string_view text) {
  while (!text.empty() && text.front() == '"') text.remove_prefix(1);
  while (!text.empty() && text.back() == '"') text.remove_suffix(1);
  return std::string(text);
}

// Amounts and counts below zero count as none.
inline int NonNegative(int value) { return value < 0 ? 0 : value; }

// The elements of a JSON array text, each object made into one item by `make`; an element that
// is not an object is logged under `tag` and skipped. `ok` is false when the text is no array.
template <typename Item, typename Make>
std::vector<Item> ReadList(const char* table, const char* tag, const std::string& jsonText, bool& ok, Make make) {
  std::vector<Item> items;
  std::optional<TableReader::Json> doc = TableReader::Parse(table, jsonText);
  ok = doc && doc->is_array();
  if (!ok) return items;
  for (const auto& element : *doc) {
    if (element.is_object())
      items.push_back(make(element));
    else
      engine::Log::Warning("{} an element that is not an object is skipped: {}", tag, element.dump());
  }
  return items;
}

// A list member of the key's document as its JSON text, cached under the reader's name: online
// the member's text ("" when the document has none), offline the cached text, or `fallback`
// when nothing was cached.
inline std::string ListText(const RemoteConfigReader& reader, const std::string& member, const std::string& fallback) {
  auto& settings = engine::Engine::Current().settings();
  const std::string key = reader.CacheKey(member);
  if (!reader.isOnline()) return settings.GetString(key, fallback);
  const auto& doc = reader.document();
  const auto it = doc.is_object() ? doc.find(member) : doc.end();
  std::string text = doc.is_object() && it != doc.end() ? it->dump() : "";
  settings.SetString(key, text);
  return text;
}

}  // namespace daily_config_text
