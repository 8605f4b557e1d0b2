#pragma once
// Small value types of the player state, apart from it so that a header holding one (the top
// bars) need not include the whole state.

enum class ExpCountType { WITHOUT_OFFER = 0, OFFER = 1 };

// The top bars' multiplier badge: the pet's bonus, double income, and the factor shown.
struct IncomeMultiplier {
  bool pet = false;
  bool boost = false;
  double factor = 1;
  bool Shown() const { return pet || boost; }
  bool operator==(const IncomeMultiplier&) const = default;
};
