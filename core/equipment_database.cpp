/*
 * Holds the equipment table in memory and hands out its rows by id, rarity, price type or
 * ownership. LoadEquipmentDatabase fills the one shared list through Parse; before that it is
 * empty. Ownership is looked up in the player's GameState on each query, so the same call can give
 * a shorter list after a grant. The granting methods choose a row that is not owned, pass it to
 * Grant and return it. The gym-bag draw does this in two steps, first a rarity and then a random
 * row of it.
 */
#include "core/equipment_database.h"

#include <array>

#include "core/database_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/table_reader.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

// Indexed by the numeric value of EquipmentItemRarity, so the order must follow the enumeration.
// The spelling must match the rarity texts in the table.
constexpr std::array<const char*, 5> kRarities = {"Common", "Uncommon", "Rare", "Epic", "Legendary"};

// The logged id is one above the stored one: row 4 appears as item_id=5.
void LogUnlock(const std::string& position, int id, const std::string& name, const std::string& rarity,
               bool isEquipmentTab) {
  engine::Log::Info("[Equipment] equipment_unlock position={} item_id={} item_name={} rarity={} type={}", position,
                    EquipmentDatabase::GetExactItemID(id), name, rarity, isEquipmentTab ? "equipment" : "outfit");
}

// A function-local static is built on first use, so a reporter can be set during static
// initialisation without depending on its order.
EquipmentDatabase::UnlockReporter& Reporter() {
  static EquipmentDatabase::UnlockReporter reporter = LogUnlock;
  return reporter;
}

}  // namespace

std::string_view ToString(EquipmentItemRarity rarity) {
  // A negative value turns into a huge index, so one comparison covers both ends of the range.
  const auto index = static_cast<std::size_t>(rarity);
  return index < kRarities.size() ? kRarities[index] : "";
}

// The match is exact, including case: "rare" gives nothing.
std::optional<EquipmentItemRarity> ParseEquipmentItemRarity(std::string_view text) {
  for (std::size_t i = 0; i < kRarities.size(); ++i) {
    if (text == kRarities[i]) return static_cast<EquipmentItemRarity>(i);
  }
  return std::nullopt;
}

void EquipmentDatabase::SetUnlockReporter(UnlockReporter reporter) {
  // An empty function brings back the logging default, so the stored reporter stays callable
  // without a check.
  Reporter() = reporter ? std::move(reporter) : UnlockReporter(LogUnlock);
}

// ---- loading ----------------------------------------------------------------------------------

void EquipmentDatabase::LoadEquipmentDatabase(const std::string& name, const AssetBundle* bundle,
                                              std::function<void()> finish) {
  DatabaseManager::LoadTable(name, bundle, &EquipmentDatabase::Parse);
  // Runs as soon as LoadTable returns, without looking at whether the table was loaded.
  if (finish) finish();
}

bool EquipmentDatabase::Parse(const std::string& text) {
  return TableReader::ReadRows("Equipment", text, equipmentDB, [](const std::string& key, const TableReader::Json& row) {
    const auto id = TableReader::IntegerName(key);
    if (!id) throw std::invalid_argument("item id is not an integer");
    // The search covers rows appended earlier in the same read, which keeps ids unique in the
    // list.
    if (GetEquipmentItem(*id)) {
      engine::Log::Warning("[EquipmentDatabase] Item {} is defined twice; the first is kept", *id);
      return;
    }
    auto item = std::make_shared<EquipmentDataSet>();
    item->ID = *id;
    item->Name = TableReader::TextOr(row, "name");
    item->Thumbnail = TableReader::TextOr(row, "thumbnail");
    item->Type = TableReader::TextOr(row, "type");
    item->Rarity = TableReader::TextOr(row, "rarity");
    item->Base_income = static_cast<float>(TableReader::Number(row, "base_income"));
    item->Base_speed = static_cast<float>(TableReader::Number(row, "base_speed"));
    item->Max_income = static_cast<float>(TableReader::Number(row, "max_income"));
    item->Max_speed = static_cast<float>(TableReader::Number(row, "max_speed"));
    item->Max_level_upgrade = TableReader::Int(row, "max_level_upgrade");
    equipmentDB.push_back(std::move(item));
  });
}

// ---- ownership --------------------------------------------------------------------------------

GameState* EquipmentDatabase::State() {
  // Null while there is no manager or it has no state; callers must check.
  GameManager* manager = GameManager::Instance();
  return manager ? manager->GameState : nullptr;
}

// Without a player state nothing counts as owned, so the lists of available items then leave
// nothing out for ownership.
bool EquipmentDatabase::IsOwned(int id) {
  GameState* state = State();
  return state && state->HasEquipmentItem(id);
}

// Does nothing without a player state. The public granting methods therefore test State() first;
// otherwise they would return a row the player did not receive.
void EquipmentDatabase::Grant(const EquipmentDataSet& row) {
  if (GameState* state = State()) state->AddNewEquipmentItem(row.ID, 1, row.Base_income, row.Base_speed);
}

// ---- queries ----------------------------------------------------------------------------------

EquipmentDatabase::Row EquipmentDatabase::GetEquipmentItem(int id) {
  for (const auto& row : equipmentDB) {
    // Hands out the shared row itself, not a copy, so a change made through it alters the table
    // for everyone.
    if (row->ID == id) return row;
  }
  return nullptr;
}

EquipmentDatabase::RowList EquipmentDatabase::GetAllPaidEquipmentItems() {
  RowList rows;
  for (const auto& row : equipmentDB) {
    if (!row->IsFree()) rows.push_back(row);
  }
  return rows;
}

EquipmentDatabase::RowList EquipmentDatabase::GetAllEquipmentItemsWithRarity(EquipmentItemRarity rarity) {
  RowList rows;
  for (const auto& row : equipmentDB) {
    // Rarity is stored as text, so a row spelled differently from the five names turns up under no
    // rarity.
    if (row->Rarity == ToString(rarity)) rows.push_back(row);
  }
  return rows;
}

// Free items do not count. A missing player state gives false as soon as there is one paid row,
// while a table without paid rows gives true.
bool EquipmentDatabase::IsOwnedAndMaxLevelAllEquipment() {
  GameState* state = State();
  for (const auto& row : GetAllPaidEquipmentItems()) {
    const EquipmentItemProperty* owned = state ? state->GetEquipmentItem(row->ID) : nullptr;
    if (!owned || owned->CurrentLevel < row->Max_level_upgrade) return false;
  }
  return true;
}

// Available means not owned yet, whatever the type; the two methods below narrow this to paid and
// to free rows.
EquipmentDatabase::RowList EquipmentDatabase::GetAllEquipmentAvailable() {
  RowList rows;
  for (const auto& row : equipmentDB) {
    if (!IsOwned(row->ID)) rows.push_back(row);
  }
  return rows;
}

EquipmentDatabase::RowList EquipmentDatabase::GetAllEquipmentLockedAvailable() {
  RowList rows;
  for (const auto& row : equipmentDB) {
    if (!row->IsFree() && !IsOwned(row->ID)) rows.push_back(row);
  }
  return rows;
}

EquipmentDatabase::RowList EquipmentDatabase::GetAllEquipmentFreeAvailable() {
  RowList rows;
  for (const auto& row : equipmentDB) {
    if (row->IsFree() && !IsOwned(row->ID)) rows.push_back(row);
  }
  return rows;
}

EquipmentDatabase::Row EquipmentDatabase::GetEquipmentFreeWithIndex(int id) {
  if (!State()) return nullptr;  // nothing can be owned without a player state
  // The loop walks a separate list built beforehand, so the ownership change made by Grant does
  // not disturb it.
  for (const auto& row : GetAllEquipmentFreeAvailable()) {
    if (row->ID != id) continue;
    Grant(*row);
    Reporter()("free", row->ID, row->Name, row->Rarity, true);
    return row;
  }
  return nullptr;
}

EquipmentDatabase::Row EquipmentDatabase::AddEquipmentWithIndex(int id, bool sendEvent, const std::string& position) {
  if (!State()) return nullptr;
  for (const auto& row : GetAllEquipmentAvailable()) {
    if (row->ID != id) continue;
    Grant(*row);
    // The grant itself does not depend on sendEvent; false merely keeps it from the reporter.
    if (sendEvent) Reporter()(position, row->ID, row->Name, row->Rarity, true);
    return row;
  }
  return nullptr;
}

// ---- gym-bag draw -----------------------------------------------------------------------------

EquipmentDatabase::Row EquipmentDatabase::GachaProcess() { return GachaProcess(GachaRatios{}); }

EquipmentDatabase::Row EquipmentDatabase::GachaProcess(const GachaRatios& ratios) {
  // Leaves before the random call, so a draw without a player state does not advance the
  // generator.
  if (!State()) return nullptr;
  const float x = engine::Engine::Current().random().Range(0.0f, 1.0f);
  // Cumulative single-precision bands; Common has none.
  float upper = ratios.uncommon;
  std::optional<EquipmentItemRarity> rarity;
  // With the default ratios the bands end at 0.7, 0.89, 0.99 and about 1: 0.5 is Uncommon, 0.75
  // Rare, 0.95 Epic and 0.995 Legendary. Each += runs only after the earlier tests failed, so the
  // order of the branches is part of the odds.
  if (x < upper) {
    rarity = EquipmentItemRarity::Uncommon;
  } else if (x < (upper += ratios.rare)) {
    rarity = EquipmentItemRarity::Rare;
  } else if (x < (upper += ratios.epic)) {
    rarity = EquipmentItemRarity::Epic;
  } else if (x < (upper += ratios.legendary)) {
    rarity = EquipmentItemRarity::Legendary;
  }
  // Reached without a rarity when x lies past the last band; ratios that add up to 0.9 leave the
  // range from 0.9 upwards as no draw.
  if (!rarity) return nullptr;
  return CheckingGachaResultAndUpdateItem(*rarity);
}

// Built from paid rows not yet owned, so a draw gives neither free items nor duplicates.
EquipmentDatabase::RowList EquipmentDatabase::CheckGachaCollection(EquipmentItemRarity rarity) {
  RowList pool;
  for (const auto& row : GetAllEquipmentLockedAvailable()) {
    if (row->Rarity == ToString(rarity)) pool.push_back(row);
  }
  return pool;
}

EquipmentDatabase::Row EquipmentDatabase::CheckingGachaResultAndUpdateItem(EquipmentItemRarity rarity) {
  RowList pool = CheckGachaCollection(rarity);
  // An empty pool falls back to Uncommon, then to the first non-empty of Rare, Epic, Legendary.
  for (EquipmentItemRarity fallback : {EquipmentItemRarity::Uncommon, EquipmentItemRarity::Rare,
                                       EquipmentItemRarity::Epic, EquipmentItemRarity::Legendary}) {
    // Tested before each refill, so a non-empty pool of the drawn rarity is kept. If Epic is drawn
    // and all Epic rows are owned, Uncommon is tried next.
    if (!pool.empty()) break;
    pool = CheckGachaCollection(fallback);
  }
  // Common is not among the fallbacks, so the draw gives nothing once only Common rows are left.
  if (pool.empty()) return nullptr;
  const int pick = engine::Engine::Current().random().Range(0, static_cast<int>(pool.size()));
  const Row& row = pool[static_cast<std::size_t>(pick)];
  // Unlike the two grants by id, the draw does not call the unlock reporter; its caller learns of
  // the item from the returned row.
  Grant(*row);
  return row;
}
