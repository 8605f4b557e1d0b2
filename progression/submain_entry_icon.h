#pragma once
// The home screen's dress-up entry: its button shows from the character level the room opens at.
#include "engine/game_object.h"
#include "engine/ref.h"

class SubmainEntryIcon : public engine::Component {
 public:
  engine::Ref<engine::GameObject> button;
  static int UnlockLevel();

 protected:
  void Update() override;
};
