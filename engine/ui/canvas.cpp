/*
 * Climbs parent links to find the canvases above an object, and from them tells which canvas is
 * outermost, which sorting order applies and whether the object sits on a live canvas.
 */
#include "engine/ui/canvas.h"

namespace engine {

bool Canvas::isRootCanvas() const {
  GameObject* parent = gameObject().parent();
  return !parent || !CanvasOf(*parent);
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  // The climb goes on past each hit, so the last canvas found, the outermost, is the one returned.
  for (GameObject* o = gameObject().parent(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

int Canvas::EffectiveSortingOrder() const {
  if (overrideSorting || isRootCanvas()) return sortingOrder;
  return rootCanvas()->sortingOrder;
}

Canvas* CanvasOf(const GameObject& go) {
  for (const GameObject* o = &go; o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

bool IsOnLiveCanvas(const GameObject& go) {
  if (!go.activeInHierarchy()) return false;
  bool any = false;
  for (const GameObject* o = &go; o; o = o->parent())
    for (Canvas* c : o->GetComponents<Canvas>()) {
      if (!c->enabled()) return false;
      any = true;
    }
  return any;
}

}  // namespace engine
