#pragma once
// A generator that pays a fixed income per second, for tests of the income formulas: added to the
// training room's generators as the Power and Weight rows are in the game.
#include "engine/game_object.h"
#include "room/economy_database.h"
#include "room/game_room_manager.h"

class FixedIncomeGenerator : public _EconomyDatabase {
 public:
  double MoneyPerSecond() const override { return income_; }
  void SetIncome(double income) {
    income_ = income;
    IncomeInputsChanged();
  }

  static FixedIncomeGenerator* AddTo(GameRoomManager& room, double income) {
    auto* generator = engine::GameObject::Create("FixedIncome")->AddComponent<FixedIncomeGenerator>();
    generator->SetIncome(income);
    room.economyDatabases.push_back(generator);
    return generator;
  }

 private:
  double income_ = 0;
};
