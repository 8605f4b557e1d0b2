/*
 * Converts positions to canvas units measured from the canvas's middle, and finds objects by name.
 * ScreenToCanvasPosition scales by the screen size and hands over to ViewportToCanvasPosition,
 * which multiplies by CanvasSize. RecursiveFindChild stops at its first match, while Find goes on
 * after a match to prove the name unique.
 */
#include "core/canvas_extensions.h"

#include <stdexcept>

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"

namespace {
// A rectangle with a zero or negative side is passed over for the canvas's own size.
engine::Vec2 CanvasSize(const engine::Canvas& canvas) {
  if (auto* rect = canvas.GetComponent<engine::RectTransform>()) {
    const engine::Rect r = rect->rect();
    if (r.width > 0 && r.height > 0) return {r.width, r.height};
  }
  return canvas.size();
}
}  // namespace

engine::Vec3 CanvasExtensions::ViewportToCanvasPosition(const engine::Canvas& canvas, engine::Vec3 viewportPosition) {
  const engine::Vec2 size = CanvasSize(canvas);
  // On an 800 by 600 canvas (0.75, 0.5) gives (200, 0).
  return {(viewportPosition.x - 0.5f) * size.x, (viewportPosition.y - 0.5f) * size.y, 0};
}

engine::Vec3 CanvasExtensions::ScreenToCanvasPosition(const engine::Canvas& canvas, engine::Vec3 screenPosition) {
  const auto& screen = engine::Engine::Current().platform().screen;
  // A side not above zero counts as 1, so the division stays finite.
  const float w = screen.width > 0 ? static_cast<float>(screen.width) : 1;
  const float h = screen.height > 0 ? static_cast<float>(screen.height) : 1;
  return ViewportToCanvasPosition(canvas, {screenPosition.x / w, screenPosition.y / h, 0});
}

engine::Transform* CanvasExtensions::RecursiveFindChild(engine::Transform* parent, const std::string& childName,
                                                        const std::string& ignore) {
  if (!parent) return nullptr;
  // The parent's own name is never tested, only those below it.
  for (int i = 0; i < parent->childCount(); ++i) {
    engine::Transform& child = parent->GetChild(i);
    const std::string& name = child.gameObject().name();
    if (name == childName && (ignore.empty() || name.find(ignore) == std::string::npos)) return &child;
    if (engine::Transform* found = RecursiveFindChild(&child, childName, ignore)) return found;
  }
  return nullptr;
}

engine::GameObject* CanvasExtensions::Find(const std::vector<engine::GameObject*>& objects, const std::string& name) {
  engine::GameObject* found = nullptr;
  for (engine::GameObject* go : objects) {
    // Null and dead entries are dropped before the name is compared, so a dead namesake is no
    // duplicate; one live object listed twice is.
    if (!go || !go->IsAlive() || go->name() != name) continue;
    if (found) throw std::invalid_argument("more than one object named '" + name + "'");
    found = go;
  }
  return found;
}
