#pragma once
// The base of widgets a player can use: buttons, toggles, sliders, text inputs.
#include "engine/game_object.h"

namespace engine {

class Selectable : public Component {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Its own flag and every canvas group above allow use.
  bool IsInteractable() const;
  // Enabled on an active object.
  bool IsActive() const { return isActiveAndEnabled(); }
  // What a touch needs: active, interactable, and input reaching the object (see EventSystem).
  bool CanBeUsed() const;

 private:
  bool interactable_ = true;
};

}  // namespace engine
