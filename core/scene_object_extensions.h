#pragma once
// Showing and hiding scene objects, through their show and hide animations when they have them.
#include <vector>

#include "engine/game_object.h"

class AnimationHandler;

class SceneObjectExtensions {
 public:
  // With an animation handler on the object, plays its show (MoveOnscreen) or hide (MoveOffscreen)
  // animation; otherwise switches the object. The handler's header must be included where this is used.
  template <typename THandler = AnimationHandler>
  static void Active(engine::GameObject* go, bool active) {
    if (!go || !go->IsAlive()) return;
    if (THandler* handler = go->GetComponent<THandler>()) {
      if (active)
        handler->MoveOnscreen();
      else
        handler->MoveOffscreen();
      return;
    }
    go->SetActive(active);
  }

  // Destroys each object, then empties the list.
  static void DestroyAll(std::vector<engine::GameObject*>& objects);
};
