#pragma once
// The main table of each customer (economy profile): the Power and Weight generator rows, the
// character's level rows and the customer's header; the last table loaded also gives the
// data-driven tutorials and the scripted tutorial bosses.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/minigame_database.h"
#include "core/new_tutorial_system_database.h"
#include "engine/math.h"
#include "core/asset_bundle.h"

struct InfoDatabase {
  int ID = 0;   // the row's key: the level's number shown in the upgrade row
  int Exp = 0;  // steps of the level
};

// One generator level: its steps' costs and incomes, indexed by the step reached.
class Dataset {
 public:
  Dataset(InfoDatabase info, std::vector<double> costs, std::vector<double> incomes)
      : info_(info), costs_(std::move(costs)), incomes_(std::move(incomes)) {}

  bool CostSupport() const { return !costs_.empty(); }
  bool IncomeSupport() const { return !incomes_.empty(); }
  // The value at `index`, the last value past the end, the first before the start; 0 for an empty list.
  double GetCostDatabase(int index) const { return At(costs_, index); }
  double GetIncomeDatabase(int index) const { return At(incomes_, index); }
  // The sum of at most `amount` costs from position `begin`; sums of 100 or more are floored.
  double GetTotalCostDatabase(int begin, int amount) const;
  const InfoDatabase& GetInfoDatabase() const { return info_; }
  const std::vector<double>& Costs() const { return costs_; }
  const std::vector<double>& Incomes() const { return incomes_; }

 private:
  static double At(const std::vector<double>& values, int index);
  InfoDatabase info_;
  std::vector<double> costs_;
  std::vector<double> incomes_;
};

// A level's fight gate: "Punch:3" or "Boss:2:1.5" (name of an Exercise, row id, bar speed).
struct Minigame {
  std::string Name;
  int ID = 0;
  float Speed = 1;

  static std::optional<Minigame> Parse(const std::string& text);
};

struct LevelSet {
  int ID = 0;
  int Map = 0;
  int MaxLevel = 0;  // generator levels allowed at this character level
  double Target = 0; // experience to collect for the next level-up
  std::string Transformation;  // "cutscene:form:clip"
  std::optional<::Minigame> Minigame;
  std::string Submain;        // dress-up item ids unlocked here, joined by ':'
  std::string GachaBag;       // gym bags granted here (integer text)
  std::string FreeEquipment;  // free equipment item granted here (1-based integer text)
  int Reward = 0;             // level-up reward in cycles of income
  engine::Vec2 Damage;
  int HP = 0;

  // The level transforms when the cutscene part of its transformation is not empty.
  bool HasTransformation() const;
  // The transformation's parts: 0 cutscene, 1 form, 2 body clip ("" when absent).
  std::string TransformationPart(std::size_t index) const;
  // The dress-up items of `Submain`; an empty or broken text unlocks nothing.
  std::vector<int> SubmainIds() const;
};

struct Infoset {
  int ID = 0;
  std::string Customer;
  std::string Name;
  std::string Info;
};

// The step codes the tutorial director compares with a step's `StepName`.
enum class NewTutorialStepType {
  S0_2, S0_4, S0_5,
  S2_1, S2_2, S2_3, S2_4,
  S3_1, S3_2, S3_3,
  S4, S5, S6, S7, S8, S9,
  S10_1, S10_2, S10_3, S10_4, S10_5, S10_6,
  S11, S12,
  S13_1, S13_1_1,
  S13_2, S13_3, S13_4, S13_5, S13_6, S13_7,
};
// "S13-1-1" for S13_1_1: the member name with '_' written as '-'.
std::string_view ToString(NewTutorialStepType type);

class MainDatabase {
 public:
  using DatasetList = std::vector<std::shared_ptr<Dataset>>;
  using LevelList = std::vector<std::shared_ptr<LevelSet>>;

  // Loads "<customer>_<variant>" from the bundle, else the writable folder, else the built-in copy.
  static void LoadVariantDatabase(const std::string& customer, const std::string& variant,
                                  const AssetBundle* bundle, std::function<void()> finish = nullptr);
  // Replaces the customer's tables with `data`; false (and nothing loaded) when the text is broken.
  static bool LoadDatabase(const std::string& customer, const std::string& data);
  static void Cleanup(const std::string& customer);

  // Generator rows by level position; nullptr past the table or for an unknown customer.
  static std::shared_ptr<Dataset> GetPower(const std::string& customer, int index);
  static std::shared_ptr<Dataset> GetWeight(const std::string& customer, int index);
  static DatasetList GetWeight(const std::string& customer);
  static DatasetList GetPower(const std::string& customer);
  static std::shared_ptr<Infoset> GetInfo(const std::string& customer);
  static std::shared_ptr<Infoset> GetFirstCustomerInfo();

  static LevelList GetLevels(const std::string& customer, int map);
  static const LevelList& GetAllLevels(const std::string& customer);
  static std::shared_ptr<LevelSet> GetLevelInfo(const std::string& customer, int map, int index, bool includeMap = false);
  // The same row, borrowed (no share taken): for the questions asked every frame. Valid until the
  // customer's tables are loaded again or cleaned up.
  static const LevelSet* LevelRowOf(const std::string& customer, int map, int index, bool includeMap = false) {
    const std::shared_ptr<LevelSet>* row = FindLevelInfo(customer, map, index, includeMap);
    return row ? row->get() : nullptr;
  }
  // Moves whenever any customer's level rows are loaded or cleaned up: a row borrowed through
  // LevelRowOf (and whether one was found) holds while it stays.
  static std::uint64_t LevelTablesRevision() { return levelTablesRevision_; }
  static std::shared_ptr<LevelSet> GetLevelTransform(const std::string& customer, int map, int index);
  static std::shared_ptr<LevelSet> GetLevelHasTransform(const std::string& customer, int map, int index,
                                                        bool equal = false);
  static std::shared_ptr<LevelSet> GetLevelTransformed(const std::string& customer, int index);
  static int GetLevelHasSubmainID(const std::string& customer, int index);
  static int GetLevelHasGachaBag(const std::string& customer, int level);
  // Grants the free equipment of every level row up to `level`, then answers that level's item
  // number (1-based) or -1.
  static int GetLevelHasFreeEquipment(const std::string& customer, int level);
  static int GetCharacterHP(const std::string& customer, int level);
  static engine::Vec2 GetCharacterDamage(const std::string& customer, int level);

  static std::vector<std::shared_ptr<NewTutorialSystemDatabase>> GetAllNewTutorialSystem();
  static std::shared_ptr<NewTutorialSystemDatabase> GetNewTutorialSystem(NewTutorialName name);
  // A fresh copy of the scripted tutorial boss, so a fight's changes stay in that fight.
  static std::shared_ptr<BossDataSet> GetTutorialBoss(int id);
  static const std::vector<std::shared_ptr<BossDataSet>>& GetAllTutorialBosses() { return _tutorialBossLst; }
  static bool CompareTutorialStep(NewTutorialStepType type, const NewTutorialStep& step);

 private:
  static std::shared_ptr<LevelSet> FindLevel(const std::string& customer, int id);
  // A customer's level rows; rows keyed 1, 2, 3 ... in order (the shipped tables) are found by
  // position, since the top bar looks its level up every frame.
  struct LevelTable {
    LevelList rows;
    bool keyedByPosition = false;
    std::shared_ptr<LevelSet> Find(int id) const;
    const std::shared_ptr<LevelSet>* FindSlot(int id) const;
  };
  static const LevelTable* TableOf(const std::string& customer);
  // Where GetLevelInfo's row is kept; nullptr when there is none.
  static const std::shared_ptr<LevelSet>* FindLevelInfo(const std::string& customer, int map, int index, bool includeMap);
  static std::shared_ptr<Dataset> GetGroupRow(const std::string& customer, const std::string& group, int index);

  static inline std::map<std::string, std::map<std::string, DatasetList>> _database;
  static inline std::map<std::string, LevelTable, std::less<>> _level;
  // The table found last (a frame asks for the same customer's rows several times); forgotten
  // wherever _level changes.
  static inline std::string lastLevelCustomer_;
  static inline const LevelTable* lastLevelTable_ = nullptr;
  static inline std::uint64_t levelTablesRevision_ = 0;
  static inline std::vector<std::shared_ptr<Infoset>> _info;  // ordered by ID
  // Tutorial definitions in order of loading, one per name.
  static inline std::vector<std::shared_ptr<NewTutorialSystemDatabase>> NewTutorialDictionary;
  static inline std::vector<std::shared_ptr<BossDataSet>> _tutorialBossLst;
};
