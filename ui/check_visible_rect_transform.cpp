/*
 * Once per frame takes the lowest and highest world corner of the element and compares them with
 * the extent Start measured on the viewport, then sets the canvas group to match.
 */
#include "ui/check_visible_rect_transform.h"

#include <algorithm>

namespace {
void HeightRange(const engine::RectTransform& rect, float& low, float& high) {
  const auto corners = rect.GetWorldCorners();
  low = high = corners[0].y;
  for (const auto& c : corners) {
    low = std::min(low, c.y);
    high = std::max(high, c.y);
  }
}
}  // namespace

void CheckVisibleRectTransform::Awake() {
  rectTransform = GetComponent<engine::RectTransform>();
  canvasGroup = GetComponent<engine::CanvasGroup>();
}

void CheckVisibleRectTransform::Start() {
  if (engine::RectTransform* viewport = viewportRectTransform.Get()) HeightRange(*viewport, minViewportY, maxViewportY);
}

void CheckVisibleRectTransform::Update() {
  engine::RectTransform* rect = rectTransform.Get();
  engine::CanvasGroup* group = canvasGroup.Get();
  if (!viewportRectTransform || !rect || !group) return;
  float bottom = 0, top = 0;
  HeightRange(*rect, bottom, top);
  // Touching edges count as inside: for a viewport from 0 to 100, an element from -20 to 0 stays
  // visible and one from -20 to -1 is hidden.
  const bool outside = top < minViewportY || bottom > maxViewportY;
  group->alpha = outside ? 0.0f : 1.0f;
  group->interactable = !outside;
}
