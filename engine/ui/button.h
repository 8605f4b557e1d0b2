#pragma once
// A push button: raises onClick when a touch clicks it while it can be used.
#include "engine/event.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public IPointerDownHandler, public IPointerUpHandler {
 public:
  Event<> onClick;
  Event<> onPointerDown;
  Event<> onPointerUp;

  // A player's tap on the button, through the event system. Returns whether onClick fired:
  // not when the button is inactive, disabled, not interactable (itself or a canvas group
  // above), blocked, or when input is off.
  bool Press();

  void OnPointerClick(PointerEventData& data) override;
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;

 private:
  int clicks_ = 0;
};

}  // namespace engine
