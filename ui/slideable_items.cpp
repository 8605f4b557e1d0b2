/*
 * Keeps the value and the scroll view in step: SetValue moves the view, and a finished drag reads
 * the position back before EndDrag runs.
 */
#include "ui/slideable_items.h"

void SlideableItems::SetValue(float value) {
  value_ = value;
  if (engine::ScrollRect* view = scrollRect.Get()) view->SetHorizontalNormalizedPosition(value);
}

void SlideableItems::OnBeginDrag(engine::PointerEventData&) { BeginDrag(); }

void SlideableItems::OnEndDrag(engine::PointerEventData&) {
  // Where the player let go.
  if (engine::ScrollRect* view = scrollRect.Get(); view && view->content) value_ = view->horizontalNormalizedPosition();
  EndDrag();
}
