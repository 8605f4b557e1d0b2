#pragma once
// On the last-hit cutscene: the parents the fight puts the fighter and the boss under.
#include "engine/game_object.h"
#include "engine/ref.h"

class LastHitHandler : public engine::Component {
 public:
  engine::Ref<engine::GameObject> characterParent;
  engine::Ref<engine::GameObject> bossParent;

  // Both keep their world position and get the identity local rotation.
  void SetLastHitTimeline(engine::GameObject* character, engine::GameObject* boss);
};
