#pragma once
// One owned equipment item with its level and its income and cycle-speed bonuses (fractions).
#include <atomic>
#include <cstdint>

class EquipmentItemProperty {
 public:
  EquipmentItemProperty() = default;
  EquipmentItemProperty(int id, int currentLevel, float incomeAddOn, float speedAddOn)
      : ID(id), CurrentLevel(currentLevel), CurrentIncomeAddOn(incomeAddOn), CurrentSpeedAddOn(speedAddOn) {}

  int ID = 0;
  int CurrentLevel = 1;
  // Changed through UpdateItemAddOn (or by the state's own equipment operations and the save
  // reader), which move AddOnGeneration: the state keeps its income bonus sum on it.
  float CurrentIncomeAddOn = 0;
  float CurrentSpeedAddOn = 0;
  bool IsNewItem = true;

  void IncreaseItemLevel() { ++CurrentLevel; }
  void UpdateItemAddOn(float income, float speed) {
    CurrentIncomeAddOn = income;
    CurrentSpeedAddOn = speed;
    AddOnsChanged();
  }

  // Moves on with every change of any record's bonuses, in any state, and never repeats.
  static std::uint64_t AddOnGeneration() { return addOnGeneration_.load(std::memory_order_relaxed); }
  static void AddOnsChanged() { addOnGeneration_.fetch_add(1, std::memory_order_relaxed); }

 private:
  static inline std::atomic<std::uint64_t> addOnGeneration_{1};
};
