#pragma once
// The ad-free badge on a rewarded-ad button. Least behaviour for now: it remembers whether ads are
// free for the player (gold membership, or ad-free tickets held while tickets are switched on);
// the badge's own pictures come with the fights' screens.
#include "engine/game_object.h"

class CheckFreeAdsUI : public engine::Component {
 public:
  void CheckFreeUI();
  void ToggleActivation(bool on) {
    if (on) CheckFreeUI();
    else isFree = false;
  }
  bool isFree = false;
};
