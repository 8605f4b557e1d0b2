#pragma once
// One owned equipment item with its level and its income and cycle-speed bonuses (fractions).

class EquipmentItemProperty {
 public:
  EquipmentItemProperty() = default;
  EquipmentItemProperty(int id, int currentLevel, float incomeAddOn, float speedAddOn)
      : ID(id), CurrentLevel(currentLevel), CurrentIncomeAddOn(incomeAddOn), CurrentSpeedAddOn(speedAddOn) {}

  int ID = 0;
  int CurrentLevel = 1;
  float CurrentIncomeAddOn = 0;
  float CurrentSpeedAddOn = 0;
  bool IsNewItem = true;

  void IncreaseItemLevel() { ++CurrentLevel; }
  void UpdateItemAddOn(float income, float speed) {
    CurrentIncomeAddOn = income;
    CurrentSpeedAddOn = speed;
  }
};
