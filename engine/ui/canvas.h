#pragma once
// The root of a UI tree. Nothing is drawn: a canvas decides what counts as on screen
// (enabled, active) and in which order screens stack (sorting order).
#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  bool overrideSorting = false;
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  float scaleFactor = 1;

  // The canvas rectangle in canvas units; a root canvas covers it.
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size) {
    if (size != size_) LayoutChanged();
    size_ = size;
  }

  bool isRootCanvas() const;
  // The outermost canvas above (or this one).
  Canvas* rootCanvas() const;
  // The order screens stack in: nested canvases inherit their root's order unless they override it.
  int EffectiveSortingOrder() const;

 private:
  Vec2 size_{1080, 1920};
};

// How the canvas scales to the screen; kept for the code that reads the reference resolution.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;
};

// Marks a canvas as taking pointer input; present for scene fidelity, input routing does not need it.
class GraphicRaycaster : public Component {
 public:
  bool ignoreReversedGraphics = true;
};

// The nearest canvas at or above the object.
Canvas* CanvasOf(const GameObject& go);
// Active, and every canvas above it enabled; false when there is no canvas at all.
bool IsOnLiveCanvas(const GameObject& go);

}  // namespace engine
