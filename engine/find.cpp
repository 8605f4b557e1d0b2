/*
 * Walks the roots of the loaded scenes, then those of the persistent scene, handing each to a
 * callback until one returns true. The two finders store their match in a captured pointer, whose
 * conversion to bool also ends the walk. With no current engine nothing is visited, so both return
 * nullptr.
 */
#include "engine/find.h"

#include "engine/engine.h"

namespace engine {

void detail::ForEachLoadedRoot(bool (*visit)(void* context, GameObject* root), void* context) {
  Engine* eng = Engine::CurrentOrNull();
  if (!eng) return;
  auto& scenes = eng->scenes();
  for (const auto& scene : scenes.scenes())
    if (scene && scene->isLoaded())
      for (GameObject* root : scene->GetRootGameObjects())
        if (visit(context, root)) return;
  for (GameObject* root : scenes.persistentScene().GetRootGameObjects())
    if (visit(context, root)) return;
}

namespace {
GameObject* FindTagBelow(GameObject* go, const std::string& tag) {
  // An inactive object hides its whole subtree, so nothing below it is examined.
  if (!go->activeInHierarchy()) return nullptr;
  if (go->CompareTag(tag)) return go;
  for (const auto& child : go->children())
    if (child && child->IsAlive())
      if (GameObject* found = FindTagBelow(child.get(), tag)) return found;
  return nullptr;
}
}  // namespace

GameObject* FindWithTag(const std::string& tag) {
  GameObject* found = nullptr;
  detail::ForEachLoadedRoot([&](GameObject* root) { return (found = FindTagBelow(root, tag)); });
  return found;
}

GameObject* FindRootObject(const std::string& name) {
  GameObject* found = nullptr;
  detail::ForEachLoadedRoot([&](GameObject* root) { return (found = root->name() == name ? root : nullptr); });
  return found;
}

}  // namespace engine
