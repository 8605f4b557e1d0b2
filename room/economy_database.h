#pragma once
// A generator (Power or Weight): its level and bought steps live in the player state; its table
// row gives the step costs and incomes. It sits on the object of its upgrade row, which calls
// ButtonClicked on every tap or hold repeat.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/main_database.h"
#include "core/state_subscriptions.h"
#include "engine/event.h"
#include "engine/game_object.h"

class EconomyItem;
class GameRoomManager;
class GameState;

enum class UpgradeState { OUT_MONEY = 0, LIMIT_CHARACTER_LEVEL = 1, LIMIT_ECONOMY_LEVEL = 2 };

class _EconomyDatabase : public engine::Component {
 public:
  _EconomyDatabase() { IncomeInputsChanged(); }
  ~_EconomyDatabase() override { IncomeInputsChanged(); }

  // Upgrades stop while this generator is that many levels or more above the lowest one.
  int m_levelThresholdAllowApgrade = 2;

  const std::string& ID() const { return _id; }

  virtual void Init() {}
  virtual void UpdateDatabase();
  virtual void UpdateDatabaseEconomy();
  virtual void ClearData() { SetDataset(nullptr); }
  virtual bool SupportAccessory() { return false; }
  virtual void ButtonClicked(const std::string& id, EconomyItem* item);
  virtual void PlayFx(const std::string& /*name*/) {}
  virtual void UpdateUI(const std::string& id, bool clicked);
  // The income of the task record's bought steps on this level's row. A generator's answer may
  // change only with the state's task records (TasksRevision) and with IncomeGeneration.
  virtual double MoneyPerSecond() const;
  // Moves whenever any generator's row is replaced or cleared, a generator is made or destroyed,
  // or an override's own income input changes (IncomeInputsChanged); never repeats.
  static std::uint64_t IncomeGeneration() { return incomeGeneration_; }
  virtual void LevelUpGenerator(int index);
  virtual void UpdateFx() {}
  virtual bool AllowUpgradeWithDependency(int minLevel) const;
  // The saved level (1 without a game manager) and bought steps.
  virtual int Level() const;
  virtual int Exp() const;
  // Bought steps over the level's steps; 0 without a row.
  virtual float ExpPercent() const;

  int ExpDifference() const;
  // Steps a rewarded ad grants: never past the level's last step.
  int GetLevelRewardOffer() const;
  // The price of the next `levelIndex` steps.
  double Cost(int levelIndex) const;
  bool IsMaxUpgrade(bool clicked) const;
  void IncreaseTaskExp();
  void IncreaseTaskExp_OfferAds(std::function<void()> callback, std::function<void()> failed);
  void ISAdsCall();
  void UpgradeClicked(double cost);
  void UpgradeEffect(UpgradeState state, const std::string& type);
  void UpdateUIBuy(EconomyItem* row);
  void DeactiveHoldUpgrade();
  // Shows or hides the row's upgradeable arrow; hiding with a rewind also puts its animation back to the start.
  void ResetUpgradeIconAnim(bool isActive, bool isRewindAnim);

  const std::shared_ptr<Dataset>& CurrentDataset() const { return _dataset; }
  EconomyItem* Row() const { return economy.Get(); }
  bool LastTapUpgraded() const { return isUpgrade; }

 protected:
  void OnEnable() override { UpdateDatabaseEconomy(); }
  void Start() override;
  void OnDestroy() override;

  // Loads the row of the current level, creates the task record and binds the row's action.
  void InitWith(std::shared_ptr<Dataset> (*getRow)(const std::string&, int));
  GameState* State() const;
  const std::string& Customer() const;
  double StepCost() const;
  // For an override of MoneyPerSecond whose answer follows an input of its own.
  static void IncomeInputsChanged() { ++incomeGeneration_; }
  // The one way _dataset is written, so IncomeGeneration follows it.
  void SetDataset(std::shared_ptr<Dataset> row) {
    _dataset = std::move(row);
    IncomeInputsChanged();
  }

  std::string _id;
  std::shared_ptr<Dataset> _dataset;
  engine::Ref<GameRoomManager> room;
  engine::Ref<EconomyItem> economy;
  engine::Ref<_EconomyDatabase> min;
  engine::Ref<engine::GameObject> alertMaxGameLevel;
  bool isUpgrade = false;
  StateSubscriptions state_;

 private:
  // The task record's level and steps as last read: asked for many times a frame (income, both
  // rows' looks), read again only when the state's task revision moves.
  struct TaskRead {
    const GameState* state = nullptr;
    std::uint64_t revision = 0;
    int level = 0;
    int exp = 0;
  };
  const TaskRead& ReadTask(const GameState& state) const;
  mutable TaskRead task_;
  // UpdateUIBuy's answers that do not depend on the money (at the level's cap, the step's price,
  // the balance rule, the ad reward), asked at every payout: kept with everything they read, and
  // worked out again when any of it moves.
  struct BuyInputs {
    const GameState* state = nullptr;
    const void* manager = nullptr;
    std::uint64_t tasks = 0, levelTables = 0, generators = 0;
    const Dataset* dataset = nullptr;
    int progress = 0, map = 0, threshold = 0;
    const GameRoomManager* room = nullptr;
    const void* slots = nullptr;
    std::size_t slotCount = 0;
    std::array<const _EconomyDatabase*, 4> slot{};
    const void* ads = nullptr;
    int adsReward = 0;
  };
  struct BuyAnswers {
    BuyInputs inputs;
    bool known = false;
    bool max = false;
    double cost = 0;
    bool allowed = false;
    int reward = 0;
  };
  // Passes each input the kept answers read, with its field in `kept`, to `at(field, value)` and
  // stops at the first false: one list serves both taking the inputs and checking them in place.
  // False as well when the inputs cannot be told apart cheaply (more generators than kept slots).
  template <typename At> bool VisitBuyInputs(BuyInputs& kept, At&& at) const;
  const BuyAnswers& Buy();
  BuyAnswers buy_;
  static inline std::uint64_t incomeGeneration_ = 0;
};
