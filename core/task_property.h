#pragma once
// A generator's progress for one customer: its level (at most 99) and the upgrades inside it.
#include <string>
#include <utility>

class TaskProperty {
 public:
  static constexpr int MaxLevel = 99;

  TaskProperty() = default;
  TaskProperty(std::string id, std::string customer, int level, int exp)
      : ID(std::move(id)), Customer(std::move(customer)), Level(level), Exp(exp) {}

  std::string ID;
  std::string Customer;
  int Level = 0;
  int Exp = 0;
};
