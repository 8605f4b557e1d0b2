#pragma once
// Shows the gold model instead of the default one while the gold membership runs.
#include "engine/game_object.h"
#include "engine/ref.h"

class SkinModelHandler : public engine::Component {
 public:
  engine::Ref<engine::GameObject> defaultModel;
  engine::Ref<engine::GameObject> goldModel;

 protected:
  void OnEnable() override;
};
