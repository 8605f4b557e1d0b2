#pragma once
// Marks a room object that steps aside while a minigame scene covers the room.
#include <functional>

#include "engine/game_object.h"

class SceneMiniToHide : public engine::Component {
 public:
  // Shown again when the minigame ends; false keeps it hidden for good (an unused variant).
  bool EnableOnReturn = true;
  // Run instead of showing, when set.
  std::function<void()> OnReEnable;
};
