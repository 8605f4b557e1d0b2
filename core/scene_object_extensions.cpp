/*
 * Destroys a list's live objects, then clears it so no stale pointers remain.
 */
#include "core/scene_object_extensions.h"

void SceneObjectExtensions::DestroyAll(std::vector<engine::GameObject*>& objects) {
  for (engine::GameObject* go : objects)
    if (go && go->IsAlive()) engine::Destroy(go);
  objects.clear();
}
