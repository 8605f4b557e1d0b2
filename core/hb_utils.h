#pragma once
#include "engine/game_object.h"

class HbUtils {
 public:
  // Switches the object only when its own active state differs, so no needless enable or
  // disable notifications run.
  static void SetActiveIfNot(engine::GameObject* go, bool enable) {
    if (go && go->IsAlive() && go->activeSelf() != enable) go->SetActive(enable);
  }
};
