#pragma once
// The main screen, as the player state reaches it. Least behaviour for now: whether the pet's
// trial runs. The main screen's own work completes this class in place.
#include "core/singleton.h"

class MainMenu : public Singleton<MainMenu> {
 public:
  bool isUsingCatOfferTrial = false;
  bool IsUsingCatOfferTrial() const { return isUsingCatOfferTrial; }
};
