#pragma once
// Finds components across every loaded scene (the persistent one included), in load order.
#include "engine/engine.h"

namespace scene_find {

template <typename T>
T* FindFirstObjectOfType(bool includeInactive) {
  auto* eng = engine::Engine::CurrentOrNull();
  if (!eng) return nullptr;
  auto& scenes = eng->scenes();
  for (const auto& scene : scenes.scenes())
    if (scene && scene->isLoaded())
      for (engine::GameObject* root : scene->GetRootGameObjects())
        if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
  for (engine::GameObject* root : scenes.persistentScene().GetRootGameObjects())
    if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

// The first active object with this tag, or nullptr.
engine::GameObject* FindWithTag(const std::string& tag);

}  // namespace scene_find

namespace scene_find {
// The first root object of that name in the loaded scenes (inactive included), or nullptr.
engine::GameObject* FindRoot(const std::string& name);
}  // namespace scene_find
