#include "engine/ui/canvas_group.h"

namespace engine {

namespace {
// Calls f on every enabled group from the object up, until a group ignores its parents.
template <typename F>
void ForEachGroup(const GameObject& go, F&& f) {
  for (const GameObject* o = &go; o; o = o->parent()) {
    bool stop = false;
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      f(*g);
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

bool GroupsAllowInteraction(const GameObject& go) {
  bool ok = true;
  ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool GroupsAllowRaycasts(const GameObject& go) {
  bool ok = true;
  ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

float GroupAlpha(const GameObject& go) {
  float alpha = 1;
  ForEachGroup(go, [&](const CanvasGroup& g) { alpha *= g.alpha; });
  return alpha;
}

}  // namespace engine
