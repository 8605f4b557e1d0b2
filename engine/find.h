#pragma once
// Lookups across every loaded scene, the persistent one last, in load and sibling order.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/game_object.h"

namespace engine {

namespace detail {
// Calls `visit(context, root)` for each root until one returns true; out of line, so this header
// needs no engine.
void ForEachLoadedRoot(bool (*visit)(void* context, GameObject* root), void* context);
template <typename F>
void ForEachLoadedRoot(F&& f) {
  using Fn = std::remove_reference_t<F>;
  ForEachLoadedRoot([](void* context, GameObject* root) -> bool { return (*static_cast<Fn*>(context))(root); },
                    const_cast<void*>(static_cast<const void*>(&f)));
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
