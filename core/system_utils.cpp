/*
 * Compares two opposite world corners of an item with those of the scroll view's viewport, which
 * is enough for rectangles that are not rotated.
 */
#include "core/system_utils.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

bool SystemUtils::IsItemFullyVisible(const engine::ScrollRect& scrollView, const engine::RectTransform& item) {
  const engine::RectTransform* viewport = scrollView.viewport.Get();
  // Without an assigned viewport the scroll view's own rectangle is used.
  if (!viewport) viewport = scrollView.GetComponent<engine::RectTransform>();
  if (!viewport) return false;
  const auto view = viewport->GetWorldCorners();
  const auto corners = item.GetWorldCorners();
  // Corners: lower-left [0], upper-right [2].
  return corners[0].x >= view[0].x && corners[0].y >= view[0].y && corners[2].x <= view[2].x && corners[2].y <= view[2].y;
}
