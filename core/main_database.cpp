/*
 * Turns a customer's JSON table into generator rows, level rows, a header, tutorials and bosses,
 * and answers queries on them from static containers. A load cleans up the customer, parses
 * everything into locals and moves them into the containers only when the whole text was read.
 * Generator rows are fetched by position and level rows mostly by ID, through a cached pointer to
 * the table used last. Tutorials and bosses are not kept per customer: each load or cleanup
 * replaces or clears them for all.
 */
#include "core/main_database.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "core/database_manager.h"
#include "core/equipment_database.h"
#include "core/format_utils.h"
#include "core/short_names.h"
#include "core/table_reader.h"
#include "engine/log.h"

namespace {

using Json = TableReader::Json;

// GetAllLevels returns a reference, so an unknown customer needs an empty list that outlives the
// call.
const MainDatabase::LevelList kNoLevels;

// A missing or null key gives an empty list, but a wrong type throws. LoadDatabase catches that
// and rejects the whole table, so one bad cost never shifts the later steps.
std::vector<double> NumberList(const Json& row, const char* key) {
  std::vector<double> values;
  const auto it = row.find(key);
  if (it == row.end() || it->is_null()) return values;
  if (!it->is_array()) throw std::invalid_argument(std::string(key) + " is not a list");
  for (const Json& value : *it) {
    if (!value.is_number()) throw std::invalid_argument(std::string(key) + " holds a value that is no number");
    const double number = value.get<double>();
    if (!std::isfinite(number)) throw std::invalid_argument(std::string(key) + " holds a value that is no number");
    values.push_back(number);
  }
  return values;
}

std::shared_ptr<LevelSet> ReadLevel(int id, const Json& row) {
  auto level = std::make_shared<LevelSet>();
  level->ID = id;
  level->Map = TableReader::Int(row, "Map");
  level->MaxLevel = TableReader::Int(row, "MaxLevel");
  level->Target = TableReader::Number(row, "Target");
  level->Transformation = TableReader::TextOr(row, "Transformation");
  // A missing text only earns a warning; the level row is kept, because dropping it would shift
  // the rows after it.
  if (!TableReader::Text(row, "Minigame") || !TableReader::Text(row, "Damage")) {
    engine::Log::Warning("[MainDatabase] Level {} has no \"Minigame\" or \"Damage\" text; read as none", id);
  }
  level->Minigame = Minigame::Parse(TableReader::TextOr(row, "Minigame"));
  level->Submain = TableReader::TextOr(row, "Submain");
  level->GachaBag = TableReader::TextOr(row, "gacha_bag");
  level->FreeEquipment = TableReader::TextOr(row, "equipment");
  level->Reward = TableReader::Int(row, "Reward");
  level->Damage = FormatUtils::StringToVector2(TableReader::TextOr(row, "Damage"));
  level->HP = TableReader::Int(row, "HP");
  return level;
}

// A tutorial without a "Steps" list is still returned, with no steps, and entries of "UIDisplay"
// that are not strings are left out.
std::shared_ptr<NewTutorialSystemDatabase> ReadTutorial(const Json& entry) {
  std::vector<std::shared_ptr<NewTutorialStep>> steps;
  const auto list = entry.find("Steps");
  if (list != entry.end() && list->is_array()) {
    for (const Json& step : *list) {
      std::vector<std::string> reveal;
      const auto ui = step.find("UIDisplay");
      if (ui != step.end() && ui->is_array()) {
        for (const Json& path : *ui) {
          if (path.is_string()) reveal.push_back(path.get<std::string>());
        }
      }
      steps.push_back(std::make_shared<NewTutorialStep>(
          TableReader::TextOr(step, "StepName"), TableReader::TextOr(step, "Name"), TableReader::TextOr(step, "Emotion"),
          TableReader::Bool(step, "HasBackground"), TableReader::TextOr(step, "Conversion"),
          TableReader::TextOr(step, "Tutorial"), std::move(reveal), TableReader::Bool(step, "AutoShowNextStep")));
    }
  }
  return std::make_shared<NewTutorialSystemDatabase>(TableReader::TextOr(entry, "Name"),
                                                     TableReader::Int(entry, "Level"), std::move(steps));
}

// A non-negative integer text, or nothing.
std::optional<int> WholeNumber(const std::string& text) {
  int value = 0;
  if (text.empty() || !FormatUtils::TryParseInt(text, value)) return std::nullopt;
  return value;
}

}  // namespace

// ---- records ----------------------------------------------------------------------------------

double Dataset::At(const std::vector<double>& values, int index) {
  // Clamps to the list: with values {5, 8}, index -1 gives 5, index 1 gives 8 and index 7 gives 8
  // as well.
  if (values.empty()) return 0;
  if (index < 0) return values.front();
  if (static_cast<std::size_t>(index) >= values.size()) return values.back();
  return values[static_cast<std::size_t>(index)];
}

// Unlike At, this does not repeat the last cost past the end: with four costs, begin 2 and amount
// 5 add only positions 2 and 3. Costs of 60.5 and 40 make 100.5 and return 100, while a sum of
// 99.5 is returned as it is.
double Dataset::GetTotalCostDatabase(int begin, int amount) const {
  if (amount <= 0 || begin < 0 || static_cast<std::size_t>(begin) >= costs_.size()) return 0;
  // Added as size_t, since begin plus a very large amount could overflow an int.
  const std::size_t end = std::min(costs_.size(), static_cast<std::size_t>(begin) + static_cast<std::size_t>(amount));
  double sum = 0;
  for (std::size_t i = static_cast<std::size_t>(begin); i < end; ++i) sum += costs_[i];
  return sum >= 100 ? std::floor(sum) : sum;
}

// The id is required and the speed optional: "Punch:3" keeps speed 1, a broken id gives no gate at
// all, and a broken speed still gives a gate. Any part count other than two or three means no
// gate, without a warning.
std::optional<Minigame> Minigame::Parse(const std::string& text) {
  const std::vector<std::string> parts = FormatUtils::StringToListString(text);
  if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
  Minigame gate;
  gate.Name = parts[0];
  if (!FormatUtils::TryParseInt(parts[1], gate.ID)) {
    engine::Log::Warning("[MainDatabase] Fight gate '{}' has no integer id; no gate", text);
    return std::nullopt;
  }
  if (parts.size() == 3 && !FormatUtils::TryParseFloat(parts[2], gate.Speed)) {
    engine::Log::Warning("[MainDatabase] Fight gate '{}' has no decimal speed; speed 1", text);
    // Sets the default again, whatever the failed parse left in the field.
    gate.Speed = 1;
  }
  return gate;
}

bool LevelSet::HasTransformation() const { return !TransformationPart(0).empty(); }

std::string LevelSet::TransformationPart(std::size_t index) const {
  if (Transformation.empty()) return "";
  const std::vector<std::string> parts = FormatUtils::StringToListString(Transformation);
  return index < parts.size() ? parts[index] : "";
}

// The text is parsed anew on each call, so a broken one logs its warning every time it is asked
// for.
std::vector<int> LevelSet::SubmainIds() const {
  if (Submain.empty()) return {};
  try {
    return FormatUtils::StringToListInt(Submain);
  } catch (const std::invalid_argument&) {
    engine::Log::Warning("[MainDatabase] Level {} has a broken \"Submain\" text '{}'", ID, Submain);
    return {};
  }
}

// Texts are looked up by enum value, so a step added to NewTutorialStepType needs its text at the
// same position here. A value past the table gives an empty text.
std::string_view ToString(NewTutorialStepType type) {
  static constexpr std::array<const char*, 32> kTexts = {
      "S0-2",  "S0-4",  "S0-5",  "S2-1",  "S2-2",  "S2-3",  "S2-4",  "S3-1",    "S3-2",  "S3-3",  "S4",
      "S5",    "S6",    "S7",    "S8",    "S9",    "S10-1", "S10-2", "S10-3",   "S10-4", "S10-5", "S10-6",
      "S11",   "S12",   "S13-1", "S13-1-1", "S13-2", "S13-3", "S13-4", "S13-5", "S13-6", "S13-7"};
  const auto index = static_cast<std::size_t>(type);
  return index < kTexts.size() ? kTexts[index] : "";
}

// ---- loading ----------------------------------------------------------------------------------

void MainDatabase::LoadVariantDatabase(const std::string& customer, const std::string& variant,
                                       const AssetBundle* bundle, std::function<void()> finish) {
  const std::string name = customer + "_" + variant;
  DatabaseManager::LoadTable(name, bundle, [&](const std::string& text) { return LoadDatabase(customer, text); },
                             true);
  // The result of the load is not looked at, so finish also runs after a table that failed to
  // load.
  if (finish) finish();
}

void MainDatabase::Cleanup(const std::string& customer) {
  _database.erase(customer);
  _level.erase(customer);
  // The cached pointer leads into _level, whose entry was just erased. Raising the revision tells
  // holders of rows borrowed through LevelRowOf to look them up again.
  lastLevelTable_ = nullptr;
  ++levelTablesRevision_;
  std::erase_if(_info, [&](const auto& info) { return info->Customer == customer; });
  // Tutorials and bosses carry no customer, so cleaning up any one customer empties them for all.
  NewTutorialDictionary.clear();
  _tutorialBossLst.clear();
}

bool MainDatabase::LoadDatabase(const std::string& customer, const std::string& data) {
  // Runs before the text is checked, so a broken text leaves the customer without its previous
  // tables too. Empty text ends here as a successful load of nothing.
  Cleanup(customer);
  if (data.empty()) return true;
  const std::string table = customer + " main table";
  std::optional<Json> doc = TableReader::Parse(table, data);
  if (!doc || !doc->is_object()) {
    if (doc) engine::Log::Error("[MainDatabase] The {} is not a JSON object", table);
    return false;
  }

  // Everything is gathered in locals first; an exception halfway then leaves the static containers
  // without a partly read customer.
  std::map<std::string, DatasetList> groups;
  LevelList levels;
  std::vector<std::shared_ptr<NewTutorialSystemDatabase>> tutorials;
  std::vector<std::shared_ptr<BossDataSet>> bosses;
  auto info = std::make_shared<Infoset>();
  info->Customer = customer;
  try {
    if (const auto it = doc->find("info"); it != doc->end()) {
      info->ID = TableReader::Int(*it, "ID");
      info->Name = TableReader::TextOr(*it, "Name");
      info->Info = TableReader::TextOr(*it, "Info");
    }
    if (const auto data_ = doc->find("data"); data_ != doc->end() && data_->is_object()) {
      for (const auto& [group, rows] : data_->items()) {
        DatasetList& list = groups[group];
        if (!rows.is_object()) continue;
        for (const auto& [key, row] : rows.items()) {
          const std::optional<int> id = TableReader::TruncatedInteger(key);
          // Rows whose key is no number or is -1 are left out, and the remaining ones close up.
          // GetGroupRow goes by position in this list, not by the key.
          if (!id || *id == -1) continue;
          list.push_back(std::make_shared<Dataset>(InfoDatabase{*id, TableReader::Int(row, "Exp")},
                                                   NumberList(row, "_Cost"), NumberList(row, "_Income")));
        }
      }
    }
    if (const auto rows = doc->find("level"); rows != doc->end() && rows->is_object()) {
      for (const auto& [key, row] : rows->items()) {
        const std::optional<int> id = TableReader::TruncatedInteger(key);
        // A level key is stricter than a generator key: one that is no number rejects the whole
        // table.
        if (!id) throw std::invalid_argument("level key '" + key + "' is no number");
        levels.push_back(ReadLevel(*id, row));
      }
    }
    if (const auto list = doc->find("newTutorialSystem"); list != doc->end() && list->is_array()) {
      for (const Json& entry : *list) {
        std::shared_ptr<NewTutorialSystemDatabase> tutorial = ReadTutorial(entry);
        const std::optional<NewTutorialName> name = ParseNewTutorialName(tutorial->Name);
        // The first definition of a name wins, which keeps GetNewTutorialSystem unambiguous.
        const bool repeated = std::any_of(tutorials.begin(), tutorials.end(),
                                          [&](const auto& t) { return t->Name == tutorial->Name; });
        if (!name || repeated) {
          engine::Log::Warning("[MainDatabase] Tutorial '{}' is {}; skipped", tutorial->Name,
                               name ? "defined twice" : "not a tutorial name");
          continue;
        }
        tutorials.push_back(std::move(tutorial));
      }
    }
    if (const auto rows = doc->find("BossTutorial"); rows != doc->end() && rows->is_object()) {
      for (const auto& [key, row] : rows->items()) bosses.push_back(MinigameDatabase::BuildBoss(key, row));
    }
  } catch (const std::exception& e) {
    engine::Log::Error("[MainDatabase] The {} is broken: {}", table, e.what());
    return false;
  }

  _database[customer] = std::move(groups);
  lastLevelTable_ = nullptr;
  // A successful load raises the revision twice, here and in Cleanup, so compare it for a change
  // rather than counting loads with it.
  ++levelTablesRevision_;
  LevelTable& levelTable = _level[customer];
  levelTable.rows = std::move(levels);
  // Rows with IDs 1, 2, 3 keep this true and are found by position; IDs 1, 2, 4 make it false and
  // lookups search row by row. An empty table stays true, and the range check in FindSlot then
  // finds nothing.
  levelTable.keyedByPosition = true;
  for (std::size_t i = 0; i < levelTable.rows.size(); ++i)
    if (levelTable.rows[i]->ID != static_cast<int>(i) + 1) levelTable.keyedByPosition = false;
  _info.push_back(std::move(info));
  // Puts the lowest ID first for GetFirstCustomerInfo; customers with equal IDs stay in the order
  // they were loaded.
  std::stable_sort(_info.begin(), _info.end(), [](const auto& a, const auto& b) { return a->ID < b->ID; });
  NewTutorialDictionary = std::move(tutorials);
  _tutorialBossLst = std::move(bosses);
  return true;
}

// ---- generator and header queries -------------------------------------------------------------

std::shared_ptr<Dataset> MainDatabase::GetGroupRow(const std::string& customer, const std::string& group, int index) {
  const auto tables = _database.find(customer);
  if (tables == _database.end() || index < 0) return nullptr;
  const auto rows = tables->second.find(group);
  if (rows == tables->second.end() || static_cast<std::size_t>(index) >= rows->second.size()) return nullptr;
  return rows->second[static_cast<std::size_t>(index)];
}

std::shared_ptr<Dataset> MainDatabase::GetPower(const std::string& customer, int index) {
  return GetGroupRow(customer, "Power", index);
}

std::shared_ptr<Dataset> MainDatabase::GetWeight(const std::string& customer, int index) {
  return GetGroupRow(customer, "Weight", index);
}

// The returned list is a copy, but its elements are shared with the table.
MainDatabase::DatasetList MainDatabase::GetWeight(const std::string& customer) {
  const auto tables = _database.find(customer);
  if (tables == _database.end()) return {};
  const auto rows = tables->second.find("Weight");
  return rows == tables->second.end() ? DatasetList{} : rows->second;
}

MainDatabase::DatasetList MainDatabase::GetPower(const std::string& customer) {
  const auto tables = _database.find(customer);
  if (tables == _database.end()) return {};
  const auto rows = tables->second.find("Power");
  return rows == tables->second.end() ? DatasetList{} : rows->second;
}

std::shared_ptr<Infoset> MainDatabase::GetInfo(const std::string& customer) {
  for (const auto& info : _info) {
    if (info->Customer == customer) return info;
  }
  return nullptr;
}

std::shared_ptr<Infoset> MainDatabase::GetFirstCustomerInfo() { return _info.empty() ? nullptr : _info.front(); }

// ---- level queries ----------------------------------------------------------------------------

const MainDatabase::LevelTable* MainDatabase::TableOf(const std::string& customer) {
  // Skips the map search when the customer is the same as last time. The pointer stays good while
  // other customers are added, because std::map does not move its nodes; only erasing this
  // customer's entry ends it, and Cleanup resets it then. A failed search is not cached.
  if (lastLevelTable_ && SameShortName(customer, lastLevelCustomer_)) return lastLevelTable_;
  const auto it = _level.find(customer);
  if (it == _level.end()) return nullptr;
  lastLevelCustomer_ = customer;
  lastLevelTable_ = &it->second;
  return lastLevelTable_;
}

std::shared_ptr<LevelSet> MainDatabase::LevelTable::Find(int id) const {
  const std::shared_ptr<LevelSet>* row = FindSlot(id);
  return row ? *row : nullptr;
}

// Returns the address of the stored shared_ptr, not a copy, so LevelRowOf can borrow the row
// without touching the reference count. When keyed by position, id 3 is rows[2], and ids below 1
// or above the row count give nullptr.
const std::shared_ptr<LevelSet>* MainDatabase::LevelTable::FindSlot(int id) const {
  if (keyedByPosition) return id >= 1 && static_cast<std::size_t>(id) <= rows.size() ? &rows[static_cast<std::size_t>(id) - 1] : nullptr;
  for (const auto& row : rows)
    if (row->ID == id) return &row;
  return nullptr;
}

const MainDatabase::LevelList& MainDatabase::GetAllLevels(const std::string& customer) {
  const LevelTable* table = TableOf(customer);
  return table ? table->rows : kNoLevels;
}

std::shared_ptr<LevelSet> MainDatabase::FindLevel(const std::string& customer, int id) {
  const LevelTable* table = TableOf(customer);
  return table ? table->Find(id) : nullptr;
}

MainDatabase::LevelList MainDatabase::GetLevels(const std::string& customer, int map) {
  LevelList rows;
  for (const auto& row : GetAllLevels(customer)) {
    // Takes the rows of the given map and of the one after it: map 2 returns maps 2 and 3. The sum
    // is done in long long because map + 1 would overflow at the largest int.
    if (row->Map == map || static_cast<long long>(row->Map) == static_cast<long long>(map) + 1) rows.push_back(row);
  }
  return rows;
}

std::shared_ptr<LevelSet> MainDatabase::GetLevelInfo(const std::string& customer, int map, int index, bool includeMap) {
  const std::shared_ptr<LevelSet>* row = FindLevelInfo(customer, map, index, includeMap);
  return row ? *row : nullptr;
}

const std::shared_ptr<LevelSet>* MainDatabase::FindLevelInfo(const std::string& customer, int map, int index,
                                                             bool includeMap) {
  const LevelTable* table = TableOf(customer);
  if (!table || table->rows.empty()) return nullptr;
  // Index 1 means the first row whatever its ID or map, even with includeMap set. For other
  // indexes the map counts only when includeMap is true.
  if (index == 1) return &table->rows.front();
  if (!includeMap) return table->FindSlot(index);
  for (const auto& row : table->rows) {
    if (row->ID == index && row->Map == map) return &row;
  }
  return nullptr;
}

// The map argument is not used; the row is found by ID alone.
std::shared_ptr<LevelSet> MainDatabase::GetLevelTransform(const std::string& customer, int, int index) {
  return FindLevel(customer, index);
}

// Searches forward from position index - 1 for a level that transforms. With rows keyed 1, 2, 3
// and so on and transformations at 4 and 9, index 4 returns level 4, or level 9 when equal is
// true, since that skips IDs up to and including index.
std::shared_ptr<LevelSet> MainDatabase::GetLevelHasTransform(const std::string& customer, int, int index, bool equal) {
  const LevelList& rows = GetAllLevels(customer);
  if (index < 1 || static_cast<std::size_t>(index - 1) >= rows.size()) return nullptr;
  for (std::size_t i = static_cast<std::size_t>(index - 1); i < rows.size(); ++i) {
    if (equal && rows[i]->ID <= index) continue;
    if (rows[i]->HasTransformation()) return rows[i];
  }
  return nullptr;
}

// Searches backward for the latest transformation strictly before index. With transformations at
// levels 4 and 9, index 9 returns level 4 and index 10 returns level 9. An index past the table
// starts at the last row.
std::shared_ptr<LevelSet> MainDatabase::GetLevelTransformed(const std::string& customer, int index) {
  const LevelList& rows = GetAllLevels(customer);
  if (index < 0 || rows.empty()) return nullptr;
  const std::size_t start = std::min(static_cast<std::size_t>(index), rows.size() - 1);
  // Starting at start + 1 and lowering i in the test visits start first and position 0 last,
  // without the unsigned counter wrapping inside the loop.
  for (std::size_t i = start + 1; i-- > 0;) {
    if (rows[i]->ID < index && rows[i]->HasTransformation()) return rows[i];
  }
  return nullptr;
}

// Returns the ID of the first level whose item list contains index, or -1 when none does.
int MainDatabase::GetLevelHasSubmainID(const std::string& customer, int index) {
  for (const auto& row : GetAllLevels(customer)) {
    const std::vector<int> ids = row->SubmainIds();
    if (std::find(ids.begin(), ids.end(), index) != ids.end()) return row->ID;
  }
  return -1;
}

int MainDatabase::GetLevelHasGachaBag(const std::string& customer, int level) {
  const auto row = FindLevel(customer, level);
  if (!row) return -1;
  // A level that grants no bag has no integer text here, and gives -1 just as an unknown level
  // does.
  return WholeNumber(row->GachaBag).value_or(-1);
}

int MainDatabase::GetLevelHasFreeEquipment(const std::string& customer, int level) {
  const LevelList& rows = GetAllLevels(customer);
  // The range is counted in row positions, not IDs: level 3 covers the first three rows. A level
  // of zero or less grants nothing, and one past the table stops at the last row.
  const std::size_t upTo = level <= 0 ? 0 : std::min(rows.size(), static_cast<std::size_t>(level));
  for (std::size_t i = 0; i < upTo; ++i) {
    // The table counts items from 1 and the equipment lookup is given a number counted from 0, so
    // item 1 is passed as 0. Each call goes through the rows from the first again, not just the
    // newest level.
    if (const auto number = WholeNumber(rows[i]->FreeEquipment)) EquipmentDatabase::GetEquipmentFreeWithIndex(*number - 1);
  }
  const auto row = FindLevel(customer, level);
  if (!row) return -1;
  return WholeNumber(row->FreeEquipment).value_or(-1);
}

int MainDatabase::GetCharacterHP(const std::string& customer, int level) {
  const auto row = FindLevel(customer, level);
  return row ? row->HP : 0;
}

engine::Vec2 MainDatabase::GetCharacterDamage(const std::string& customer, int level) {
  const auto row = FindLevel(customer, level);
  return row ? row->Damage : engine::Vec2{};
}

// ---- tutorials --------------------------------------------------------------------------------

std::vector<std::shared_ptr<NewTutorialSystemDatabase>> MainDatabase::GetAllNewTutorialSystem() {
  return NewTutorialDictionary;
}

std::shared_ptr<NewTutorialSystemDatabase> MainDatabase::GetNewTutorialSystem(NewTutorialName name) {
  for (const auto& tutorial : NewTutorialDictionary) {
    // Both sides are compared as enum values; LoadDatabase has already dropped tutorials whose
    // name does not parse.
    if (ParseNewTutorialName(tutorial->Name) == name) return tutorial;
  }
  return nullptr;
}

std::shared_ptr<BossDataSet> MainDatabase::GetTutorialBoss(int id) {
  for (const auto& boss : _tutorialBossLst) {
    if (boss->ID == id) return std::make_shared<BossDataSet>(*boss);
  }
  return nullptr;
}

bool MainDatabase::CompareTutorialStep(NewTutorialStepType type, const NewTutorialStep& step) {
  // The whole code must match: S13_1 matches "S13-1" but not "S13-1-1".
  return step.StepName == ToString(type);
}
