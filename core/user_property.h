#pragma once
// A wallet: one customer's money, diamonds (Gem) and ad-free tickets, plus the older tutorial's steps.
#include <string>
#include <utility>
#include <vector>

#include "core/tutorial_states.h"

class UserProperty {
 public:
  // A wallet read from the file starts from zero values; members missing there stay zero.
  UserProperty() = default;
  UserProperty(std::string name, double money, int gem) : Name(std::move(name)), Money(money), Gem(gem) {}

  std::string Name;
  std::vector<TutorialStates> TutorialViewed;
  double Money = 0;
  int Gem = 0;
  int AdFreeTicket = 0;

  void ClearTutorialList() { TutorialViewed.clear(); }
};
