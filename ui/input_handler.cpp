/*
 * Turns clicks and horizontal drag distance into events, ignoring clicks while _dragged is set.
 */
#include "ui/input_handler.h"

void InputHandler::OnPointerClick(engine::PointerEventData&) {
  if (m_clickSupport && !_dragged) onClick.Invoke();
}

void InputHandler::OnDrag(engine::PointerEventData& data) {
  if (m_dragSupport) onDrag.Invoke(data.delta.x * m_RotationSpeed);
}
