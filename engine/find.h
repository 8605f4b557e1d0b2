#pragma once
// Lookups across every loaded scene, the persistent one last, in load and sibling order.
#include <string>
#include <vector>

#include "engine/engine.h"

namespace engine {

namespace detail {
template <typename F>
void ForEachLoadedRoot(F&& f) {
  Engine* eng = Engine::CurrentOrNull();
  if (!eng) return;
  auto& scenes = eng->scenes();
  for (const auto& scene : scenes.scenes())
    if (scene && scene->isLoaded())
      for (GameObject* root : scene->GetRootGameObjects())
        if (f(root)) return;
  for (GameObject* root : scenes.persistentScene().GetRootGameObjects())
    if (f(root)) return;
}
}  // namespace detail

// The first component of type T in the loaded scenes, or nullptr.
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  detail::ForEachLoadedRoot([&](GameObject* root) { return (found = root->GetComponentInChildren<T>(includeInactive)); });
  return found;
}

// Every component of type T in the loaded scenes, in that order.
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> found;
  detail::ForEachLoadedRoot([&](GameObject* root) {
    for (T* t : root->GetComponentsInChildren<T>(includeInactive)) found.push_back(t);
    return false;
  });
  return found;
}

// The first active object with this tag, or nullptr.
GameObject* FindWithTag(const std::string& tag);
// The first root object of that name (inactive included), or nullptr.
GameObject* FindRootObject(const std::string& name);

}  // namespace engine
