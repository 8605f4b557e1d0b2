#pragma once
#include "engine/game_object.h"

// Quits the application when its scene starts.
class EndSceneController : public engine::Component {
 protected:
  void Start() override;
};
