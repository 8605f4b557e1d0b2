#pragma once
// For an element inside a scrolling viewport: invisible and untouchable while it lies wholly
// above or below the viewport. The viewport's extent is measured once, at the first frame.
#include "engine/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

class CheckVisibleRectTransform : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> viewportRectTransform;
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Rect viewportRect;  // not used
  float maxViewportY = 0;
  float minViewportY = 0;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
};
