/*
 * Holds the room's level curve and item catalogue in two static lists, filled from one JSON text
 * and scanned from the front by the lookups. LoadDatabase hands Parse to DatabaseManager, and a
 * parse replaces both lists as a whole. Rows are shared pointers, so a caller that keeps one
 * across a reload goes on seeing the old row. Before a load the lookups find nothing and answer
 * with null, an empty list or 0.
 */
#include "core/submain_database.h"

#include <algorithm>

#include "core/database_manager.h"
#include "core/table_reader.h"
#include "engine/log.h"

// `finish` runs as soon as LoadTable returns and is not told the outcome, so it must not take its
// call as proof that rows exist.
void SubmainDatabase::LoadDatabase(const std::string& name, const AssetBundle* bundle, std::function<void()> finish) {
  DatabaseManager::LoadTable(name, bundle, &SubmainDatabase::Parse);
  if (finish) finish();
}

// Both lists are cleared first, so a rejected text leaves them empty instead of mixed with old
// rows. A missing or non-object "level" or "item" member only leaves its list empty; the result is
// still true.
bool SubmainDatabase::Parse(const std::string& text) {
  _submainLevel.clear();
  _submainItem.clear();
  if (text.empty()) return true;
  std::optional<TableReader::Json> doc = TableReader::Parse("Submain", text);
  if (!doc || !doc->is_object()) return false;

  // Member names must be integer ids; a later member with an id already read is skipped.
  if (const auto levels = doc->find("level"); levels != doc->end() && levels->is_object()) {
    for (const auto& [key, row] : levels->items()) {
      const auto id = TableReader::IntegerName(key);
      // Ids are compared as parsed integers against the rows pushed so far, so the first of two
      // equal ids wins.
      if (!id || GetLevel(*id)) {
        engine::Log::Warning("[SubmainDatabase] Room level '{}' is {}; skipped", key, id ? "repeated" : "not an id");
        continue;
      }
      _submainLevel.push_back(std::make_shared<SubmainLevelDataSet>(SubmainLevelDataSet{
          *id, TableReader::Int(row, "Exp"), TableReader::Int(row, "DamageBooster"),
          TableReader::Int(row, "HealthBooster")}));
    }
  }
  if (const auto items = doc->find("item"); items != doc->end() && items->is_object()) {
    for (const auto& [key, row] : items->items()) {
      const auto id = TableReader::IntegerName(key);
      if (!id || GetItem(*id)) {
        engine::Log::Warning("[SubmainDatabase] Item '{}' is {}; skipped", key, id ? "repeated" : "not an id");
        continue;
      }
      // Purchased and Unlocked start false on each new object, so flags set on the rows of an
      // earlier load do not carry over.
      auto item = std::make_shared<SubmainItemDataSet>();
      item->ID = *id;
      item->Name = TableReader::TextOr(row, "Name");
      item->Item = TableReader::TextOr(row, "Item");
      item->Map = TableReader::TextOr(row, "Map");
      item->Node = TableReader::TextOr(row, "Node");
      item->Group = TableReader::TextOr(row, "Group");
      item->Price = TableReader::Int(row, "Price");
      item->Exp = TableReader::Int(row, "Exp");
      _submainItem.push_back(std::move(item));
    }
  }
  return true;
}

std::shared_ptr<SubmainLevelDataSet> SubmainDatabase::GetLevel(int id) {
  for (const auto& level : _submainLevel) {
    if (level->_id == id) return level;
  }
  return nullptr;
}

std::shared_ptr<SubmainLevelDataSet> SubmainDatabase::GetLevelCapped(int id) {
  // An exact row wins; otherwise the highest id below the level is taken, whatever the document
  // order. With rows 1, 2 and 5, level 9 gives row 5, level 4 gives row 2 and level 0 gives null.
  if (auto row = GetLevel(id)) return row;
  std::shared_ptr<SubmainLevelDataSet> last;
  for (const auto& level : _submainLevel)
    if (level->_id < id && (!last || level->_id > last->_id)) last = level;
  return last;
}

int SubmainDatabase::DamageBoosterPercent(int level) {
  const auto row = GetLevelCapped(level);
  return row ? row->DamageBooster : 0;
}

int SubmainDatabase::HealthBoosterPercent(int level) {
  const auto row = GetLevelCapped(level);
  return row ? row->HealthBooster : 0;
}

SubmainDatabase::ItemList SubmainDatabase::GetItems(const std::string& group) {
  ItemList items;
  for (const auto& item : _submainItem) {
    if (item->Group == group) items.emplace_back(item->ID, item);
  }
  return items;
}

std::vector<std::shared_ptr<SubmainItemDataSet>> SubmainDatabase::GetNodeItems(const std::string& node) {
  std::vector<std::shared_ptr<SubmainItemDataSet>> items;
  for (const auto& item : _submainItem) {
    if (item->Node == node) items.push_back(item);
  }
  return items;
}

std::shared_ptr<SubmainItemDataSet> SubmainDatabase::GetItem(const std::string& node, int index) {
  const auto items = GetNodeItems(node);
  // `index` is a position among the node's items in document order, not an id. The -1 that
  // SubmainProperty::GetItemMapSet returns for a node without an entry gives null here.
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return nullptr;
  return items[static_cast<std::size_t>(index)];
}

std::shared_ptr<SubmainItemDataSet> SubmainDatabase::GetItem(const std::string& itemName) {
  for (const auto& item : _submainItem) {
    if (item->Item == itemName) return item;
  }
  return nullptr;
}

std::shared_ptr<SubmainItemDataSet> SubmainDatabase::GetItem(int id) {
  for (const auto& item : _submainItem) {
    if (item->ID == id) return item;
  }
  return nullptr;
}
