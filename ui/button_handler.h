#pragma once
// Switches a button between its active and its inactive look.
#include "engine/game_object.h"

class ButtonHandler : public engine::Component {
 public:
  engine::Ref<engine::GameObject> m_active;
  engine::Ref<engine::GameObject> m_deactive;

  // true: the active look shown and the inactive one hidden; false: the reverse.
  void Active(bool value);
  // Both looks shown or both hidden.
  void ActiveAll(bool value);
};
