#pragma once
// Alpha and input switches for a whole UI subtree. Groups multiply down the tree until one
// ignores its parents; a disabled group component has no effect.
#include "engine/game_object.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// Every group above (and on) the object lets its widgets be used.
bool GroupsAllowInteraction(const GameObject& go);
// Every group above lets pointer input reach the object.
bool GroupsAllowRaycasts(const GameObject& go);
// The product of the groups' alpha values.
float GroupAlpha(const GameObject& go);

}  // namespace engine
