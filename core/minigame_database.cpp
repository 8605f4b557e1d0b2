/*
 * Turns the text of four fight tables into typed rows and answers lookups on them. Each loader
 * hands its table to DatabaseManager, whose callback passes the text to TableReader::ReadRows; the
 * row lambda then builds one object, and its constructor parses the column texts and throws
 * std::invalid_argument on a required integer it can't read. The rows live in static vectors
 * shared by loaders and queries, so a query before its load finds nothing and gives nullptr or 0.
 * Lookups scan by ID, and the battle-pass boss queries build on the highest ID present.
 */
#include "core/minigame_database.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "core/database_manager.h"
#include "core/format_utils.h"
#include "core/table_reader.h"
#include "engine/log.h"

namespace {

// `from` must not be empty: an empty pattern matches at each position and the loop would never
// end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains `from` is not
  // replaced again.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A ':'-separated list of integers; an empty text is an empty list.
std::vector<int> IntList(const std::string& text, const char* field) {
  if (text.empty()) return {};
  try {
    return FormatUtils::StringToListInt(text);
  } catch (const std::invalid_argument&) {
    // The parser's own message is swapped for one that names the column, so a bad cell can be
    // found in the table. Exceptions of other types pass through unchanged.
    throw std::invalid_argument(std::string(field) + " is not a list of integers: '" + text + "'");
  }
}

// Keeps "no list given" apart from a list of values: empty text gives nullopt here, where IntList
// gives an empty vector.
std::optional<std::vector<int>> OptionalIntList(const std::string& text, const char* field) {
  if (text.empty()) return std::nullopt;
  return IntList(text, field);
}

// A linear scan in load order, so with duplicate IDs the row loaded first wins. The result shares
// ownership with the table instead of copying the row.
template <typename Row>
std::shared_ptr<Row> FindById(const std::vector<std::shared_ptr<Row>>& rows, int id) {
  for (const auto& row : rows) {
    if (row->ID == id) return row;
  }
  return nullptr;
}

// The rung id of a ladder member name; `previous` when the name is no number.
int LadderId(const std::string& name, int previous) {
  // Unlike ParseId, this doesn't check that a decimal is integral, and a name without a number is
  // tolerated. Keys "4" then "bonus" both get ID 4, and GetBattlePass(4) then returns the row of
  // "4".
  if (auto id = TableReader::IntegerName(name)) return *id;
  if (auto id = TableReader::TruncatedInteger(ReplaceAll(name, ",", "."))) return *id;
  engine::Log::Warning("[MinigameDatabase] Battle-pass row '{}' has no number; it takes id {}", name, previous);
  return previous;
}

}  // namespace

// ---- rows -------------------------------------------------------------------------------------

int MinigameDataSet::ParseId(const std::string& text) {
  if (auto id = TableReader::IntegerName(text)) return *id;
  // "12.0", "12,0": an integral decimal in either separator. Removing ".0" blindly would read
  // "5.00" as 50, so the number itself is read.
  if (auto id = TableReader::TruncatedInteger(ReplaceAll(text, ",", "."))) {
    double value = 0;
    // Kept in a named variable because from_chars works on pointers into it; they must stay valid
    // until `end` has been compared.
    const std::string point = ReplaceAll(text, ",", ".");
    const auto [end, ec] = std::from_chars(point.data(), point.data() + point.size(), value);
    // The whole text must be consumed and have no fraction: "5,00" becomes "5.00", reads as 5.0
    // and returns 5, while "5.5" differs from its truncated value and is not accepted here.
    if (ec == std::errc() && end == point.data() + point.size() && value == std::trunc(value)) return *id;
  }
  const std::string stripped = ReplaceAll(ReplaceAll(text, ",0", ""), ".0", "");
  if (auto id = TableReader::IntegerName(stripped)) return *id;
  throw std::invalid_argument("row id is not an integer: '" + text + "'");
}

// Turns a refused parse into an exception, so a constructor that calls it never yields a row with
// a silently zeroed number.
int MinigameDataSet::RequiredInt(const std::string& text, const char* field) {
  int value = 0;
  if (!FormatUtils::TryParseInt(text, value)) {
    throw std::invalid_argument(std::string(field) + " is not an integer: '" + text + "'");
  }
  return value;
}

// Nearly all parameters are strings, so swapped arguments still compile; check the order when
// changing a caller. Members initialise in declaration order, so with several bad integers the
// first declared one is reported.
MinigameDataSet::MinigameDataSet(const std::string& id, std::string avatar, std::string target, const std::string& hp,
                                 const std::string& targetHP, const std::string& damage,
                                 const std::string& targetDamage, const std::string& coinRandom,
                                 const std::string& coinReward)
    : ID(ParseId(id)),
      Avatar(std::move(avatar)),
      Target(std::move(target)),
      HP(RequiredInt(hp, "HP")),
      TargetHP(RequiredInt(targetHP, "TargetHP")),
      Damage(FormatUtils::StringToVector2(damage)),
      TargetDamage(FormatUtils::StringToVector2(targetDamage)),
      CoinRandom(FormatUtils::StringToVector2(coinRandom)),
      CoinReward(RequiredInt(coinReward, "CoinReward")) {}

// `target` is passed twice because one column serves as both Avatar and Target. The opponent's
// damage range is given as empty text, and an empty Destroy column is accepted as an empty list.
PunchDataSet::PunchDataSet(const std::string& id, const std::string& turns, const std::string& target,
                           const std::string& damage, const std::string& hp, const std::string& targetHP,
                           const std::string& destroy, const std::string& coinRandom, const std::string& coinReward)
    : MinigameDataSet(id, target, target, hp, targetHP, damage, "", coinRandom, coinReward),
      Turns(RequiredInt(turns, "Turns")),
      Destroy(IntList(destroy, "Destroy")) {}

// One column again fills Avatar and Target. The two attack lists may be absent, so test the
// optionals before reading them; text that is present but malformed still throws.
BossDataSet::BossDataSet(const std::string& id, const std::string& target, const std::string& hp,
                         const std::string& targetHP, const std::string& damage, const std::string& targetDamage,
                         const std::string& coinRandom, const std::string& coinReward, std::string type,
                         const std::string& targetAttackRatio, const std::string& targetAttackDelta)
    : MinigameDataSet(id, target, target, hp, targetHP, damage, targetDamage, coinRandom, coinReward),
      _type(std::move(type)),
      TargetAttackRatio(OptionalIntList(targetAttackRatio, "TargetAttackRatio")),
      TargetAttackDelta(OptionalIntList(targetAttackDelta, "TargetAttackDelta")) {}

// The parameters put damage before hp, the reverse of the base constructor, which gets them
// reordered here. Coin reward is passed as "0" rather than empty text because RequiredInt has to
// parse it.
BossBattlePassDataSet::BossBattlePassDataSet(const std::string& id, std::string avatar, std::string target,
                                             const std::string& stage, const std::string& level, std::string name,
                                             std::string flag, const std::string& damage, const std::string& hp,
                                             const std::string& targetDamage, const std::string& targetHP,
                                             const std::string& targetAttackRatio,
                                             const std::string& targetAttackDelta)
    : MinigameDataSet(id, std::move(avatar), std::move(target), hp, targetHP, damage, targetDamage, "", "0"),
      Level(RequiredInt(level, "Level")),
      Name(std::move(name)),
      Flag(std::move(flag)),
      _stage(stage.empty() ? std::vector<std::string>{} : FormatUtils::StringToListString(stage)),
      TargetAttackRatio(IntList(targetAttackRatio, "TargetAttackRatio")),
      TargetAttackDelta(IntList(targetAttackDelta, "TargetAttackDelta")) {
  // IntList accepts empty text, so this check is what makes both lists mandatory for a battle-pass
  // boss. It guarantees at least one value in each, not a particular length.
  if (TargetAttackRatio.empty() || TargetAttackDelta.empty()) {
    throw std::invalid_argument("a battle-pass boss needs TargetAttackRatio and TargetAttackDelta");
  }
}

// Both rewards are split once here and the accessors index the stored parts. The number of parts
// is not checked, so short rewards are handled on reading.
BattlePassDataSet::BattlePassDataSet(int id, int bossID, const std::string& freeReward, const std::string& vipReward)
    : ID(id),
      BossID(bossID),
      free_(FormatUtils::StringToListString(freeReward)),
      vip_(FormatUtils::StringToListString(vipReward)) {}

std::string BattlePassDataSet::Part(const std::vector<std::string>& parts, std::size_t index) {
  return index < parts.size() ? parts[index] : std::string();
}

// The amount is the fifth part, index 4, so "a:b:c:d:25" gives 25 and "a:b:c:d" gives 0. It is
// parsed as a float and then widened, so large whole numbers round: 16777217 comes back as
// 16777216.
double BattlePassDataSet::Amount(const std::vector<std::string>& parts) {
  float value = 0;
  if (parts.size() < 5 || !FormatUtils::TryParseFloat(parts[4], value)) return 0;
  return value;
}

// ---- loading ----------------------------------------------------------------------------------

std::shared_ptr<BossDataSet> MinigameDatabase::BuildBoss(const std::string& key, const TableReader::Json& row) {
  // Nothing static is touched here, so callers can build a boss without adding it to the story
  // table.
  auto text = [&](const char* k) { return TableReader::TextOr(row, k); };
  return std::make_shared<BossDataSet>(key, text("Target"), text("HP"), text("TargetHP"), text("Damage"),
                                       text("TargetDamage"), text("CoinRandom"), text("CoinReward"), text("Type"),
                                       text("TargetAttackRatio"), text("TargetAttackDelta"));
}

// The callback captures by reference, so it relies on LoadTable running it before returning.
void MinigameDatabase::LoadPunchDatabase(const std::string& name, const AssetBundle* bundle, Finish finish) {
  DatabaseManager::LoadTable(name, bundle, [&](const std::string& text) {
    return TableReader::ReadRows(name, text, _punches, [](const std::string& key, const TableReader::Json& row) {
      auto t = [&](const char* k) { return TableReader::TextOr(row, k); };
      // The row is constructed before push_back runs, so one whose constructor throws is never
      // added.
      _punches.push_back(std::make_shared<PunchDataSet>(key, t("Turns"), t("Target"), t("Damage"), t("HP"),
                                                        t("TargetHP"), t("Destroy"), t("CoinRandom"),
                                                        t("CoinReward")));
    });
  });
  // Runs whenever LoadTable returns, so it signals the end of the attempt, not that rows arrived.
  // The test is needed because calling an empty std::function throws.
  if (finish) finish();
}

void MinigameDatabase::LoadBossDatabase(const std::string& name, const AssetBundle* bundle, Finish finish) {
  DatabaseManager::LoadTable(name, bundle, [&](const std::string& text) {
    return TableReader::ReadRows(name, text, _bosses, [](const std::string& key, const TableReader::Json& row) {
      // Shares BuildBoss with direct callers, so a column added there reaches both.
      _bosses.push_back(BuildBoss(key, row));
    });
  });
  if (finish) finish();
}

void MinigameDatabase::LoadBossBattlePassDatabase(const std::string& name, const AssetBundle* bundle, Finish finish) {
  DatabaseManager::LoadTable(name, bundle, [&](const std::string& text) {
    return TableReader::ReadRows(
        name, text, _bosses_battle_pass, [](const std::string& key, const TableReader::Json& row) {
          auto t = [&](const char* k) { return TableReader::TextOr(row, k); };
          _bosses_battle_pass.push_back(std::make_shared<BossBattlePassDataSet>(
              key, t("Avatar"), t("Target"), t("Stage"), t("Level"), t("Name"), t("Flag"), t("Damage"), t("HP"),
              t("TargetDamage"), t("TargetHP"), t("TargetAttackRatio"), t("TargetAttackDelta")));
        });
  });
  if (finish) finish();
}

void MinigameDatabase::LoadBattlePassDatabase(const std::string& name, const AssetBundle* bundle, Finish finish) {
  DatabaseManager::LoadTable(name, bundle, [&](const std::string& text) {
    // Declared inside the callback so each table read starts again at 1, the ID for a first row
    // without a number.
    int previous = 1;
    return TableReader::ReadRows(
        name, text, _battle_pass, [&previous](const std::string& key, const TableReader::Json& row) {
          const auto boss = row.find("Boss");
          // A quoted number is refused, as is a missing member. On a row that is not an object,
          // find returns end, so that is refused too.
          if (boss == row.end() || !boss->is_number()) throw std::invalid_argument("\"Boss\" is not a number");
          const auto bossId = TableReader::IntegerName(boss->dump());
          if (!bossId) throw std::invalid_argument("\"Boss\" is not an integer: " + boss->dump());
          // Comes after the boss checks, so a refused row leaves `previous` unchanged for the next
          // one.
          const int id = LadderId(key, previous);
          previous = id;
          _battle_pass.push_back(std::make_shared<BattlePassDataSet>(id, *bossId,
                                                                     TableReader::TextOr(row, "Free Ticket Reward"),
                                                                     TableReader::TextOr(row, "VIP Ticket Reward")));
        });
  });
  if (finish) finish();
}

// ---- queries ----------------------------------------------------------------------------------

std::shared_ptr<PunchDataSet> MinigameDatabase::GetPunch(int id) { return FindById(_punches, id); }

std::shared_ptr<BossDataSet> MinigameDatabase::GetBoss(int id) {
  std::shared_ptr<BossDataSet> row = FindById(_bosses, id);
  // The members are values, so changes to the copy stay out of the table. GetPunch and
  // GetBossBattlePass hand out the stored row itself, where a write persists.
  return row ? std::make_shared<BossDataSet>(*row) : nullptr;
}

std::shared_ptr<BossBattlePassDataSet> MinigameDatabase::GetBossBattlePass(int id) {
  if (auto row = FindById(_bosses_battle_pass, id)) return row;
  if (_bosses_battle_pass.empty()) return nullptr;
  // With IDs 1 to 10, asking for 25 gives row 10; an ID below the range or in a gap does the same.
  return FindById(_bosses_battle_pass, GetHighestBossBattlePassId());
}

int MinigameDatabase::GetHighestBossBattlePassId() {
  if (_bosses_battle_pass.empty()) return 0;
  // Starts from a real row and visits the rest, so neither positive IDs nor a sorted table is
  // assumed.
  int highest = _bosses_battle_pass.front()->ID;
  for (const auto& row : _bosses_battle_pass) highest = std::max(highest, row->ID);
  return highest;
}

std::shared_ptr<BattlePassDataSet> MinigameDatabase::GetBattlePass(int id) { return FindById(_battle_pass, id); }

int MinigameDatabase::GetBeatableNumberOfBattlePassBoss(int mcHealth, float mcDamage, int currentBattlePassBossID) {
  if (_bosses_battle_pass.empty()) return 0;
  // The count starts at 1 because the current boss is included without being tested.
  return CalculateNumberOfBeatableBattlePassBoss(mcHealth, mcDamage, currentBattlePassBossID, 1);
}

int MinigameDatabase::CalculateNumberOfBeatableBattlePassBoss(int mcHealth, float mcDamage,
                                                              int currentBattlePassBossID, int count) {
  const int highest = GetHighestBossBattlePassId();
  // With health 100, damage 15 and current boss 2, boss 3 (TargetHP 80, top damage 12) raises the
  // count to 2; boss 4 (TargetHP 120) ends the run, so the result is 2. At or past the highest ID
  // the loop never runs and `count` comes back unchanged.
  for (int next = currentBattlePassBossID + 1; next <= highest; ++next) {
    const auto row = GetBossBattlePass(next);
    if (!row || mcHealth < row->TargetHP) break;
    // Written as a negated >= so that a NaN damage stops the run; a plain < would be false for NaN
    // and let it continue.
    if (!(mcDamage >= row->TargetDamage.y)) break;
    ++count;
  }
  return count;
}
