#include "engine/ui/button.h"

namespace engine {

bool Button::Press() {
  if (!CanBeUsed()) return false;
  const int before = clicks_;
  EventSystem::Tap(gameObject());
  // A listener may destroy the button; its memory lives until the end of the frame.
  return clicks_ != before;
}

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left || !IsActive() || !IsInteractable()) return;
  ++clicks_;
  onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
  if (IsActive() && IsInteractable()) onPointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData&) {
  if (IsActive() && IsInteractable()) onPointerUp.Invoke();
}

}  // namespace engine
