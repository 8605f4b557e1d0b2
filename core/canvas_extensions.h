#pragma once
// Positions in canvas coordinates, and lookups by name.
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ui/canvas.h"

class CanvasExtensions {
 public:
  // ((x - 0.5) * w, (y - 0.5) * h, 0), w and h the canvas rectangle's size.
  static engine::Vec3 ViewportToCanvasPosition(const engine::Canvas& canvas, engine::Vec3 viewportPosition);
  // The screen position over the screen's size, then as above.
  static engine::Vec3 ScreenToCanvasPosition(const engine::Canvas& canvas, engine::Vec3 screenPosition);
  // Depth first, in child order: a child named `childName` whose name does not contain `ignore`
  // answers; otherwise its own children are searched before the next child. An empty `ignore`
  // filters nothing.
  static engine::Transform* RecursiveFindChild(engine::Transform* parent, const std::string& childName,
                                               const std::string& ignore = "");
  // The one object of that name; more than one throws std::invalid_argument to the caller.
  static engine::GameObject* Find(const std::vector<engine::GameObject*>& objects, const std::string& name);
};
