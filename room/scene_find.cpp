/*
 * Searches object trees by tag and scene roots by name, returning the first match in load order,
 * or nullptr when no engine runs.
 */
#include "room/scene_find.h"

namespace scene_find {
namespace {
// Depth first, parent before children. An inactive object ends the search of its whole branch,
// since nothing below it can be active.
engine::GameObject* FindTagBelow(engine::GameObject* go, const std::string& tag) {
  if (!go->activeInHierarchy()) return nullptr;
  if (go->CompareTag(tag)) return go;
  for (const auto& child : go->children())
    if (child && child->IsAlive())
      if (auto* found = FindTagBelow(child.get(), tag)) return found;
  return nullptr;
}
}  // namespace

engine::GameObject* FindWithTag(const std::string& tag) {
  auto* eng = engine::Engine::CurrentOrNull();
  if (!eng) return nullptr;
  for (const auto& scene : eng->scenes().scenes())
    if (scene && scene->isLoaded())
      for (engine::GameObject* root : scene->GetRootGameObjects())
        if (auto* found = FindTagBelow(root, tag)) return found;
  // The persistent scene comes last, so a match in a loaded scene wins.
  for (engine::GameObject* root : eng->scenes().persistentScene().GetRootGameObjects())
    if (auto* found = FindTagBelow(root, tag)) return found;
  return nullptr;
}

}  // namespace scene_find

namespace scene_find {
// Compares root objects only, and does not look in the persistent scene, unlike FindWithTag.
engine::GameObject* FindRoot(const std::string& name) {
  auto* eng = engine::Engine::CurrentOrNull();
  if (!eng) return nullptr;
  for (const auto& scene : eng->scenes().scenes())
    if (scene && scene->isLoaded())
      for (engine::GameObject* root : scene->GetRootGameObjects())
        if (root->name() == name) return root;
  return nullptr;
}
}  // namespace scene_find
