#pragma once
// A generator that pays a fixed income per second, for tests of the income formulas: added to the
// training room's generators as the Power and Weight rows are in the game.
#include "engine/game_object.h"
#include "room/economy_database.h"
#include "room/game_room_manager.h"

class FixedIncomeGenerator : public _EconomyDatabase {
 public:
  // Written as a number; each write tells the kept income sums that this input changed.
  class Income {
   public:
    Income& operator=(double value) {
      value_ = value;
      IncomeInputsChanged();
      return *this;
    }
    operator double() const { return value_; }

   private:
    double value_ = 0;
  };
  Income income;

  double MoneyPerSecond() const override { return income; }
  void SetIncome(double value) { income = value; }

  static FixedIncomeGenerator* AddTo(GameRoomManager& room, double income) {
    auto* generator = engine::GameObject::Create("FixedIncome")->AddComponent<FixedIncomeGenerator>();
    generator->SetIncome(income);
    room.economyDatabases.push_back(generator);
    return generator;
  }
};
