#pragma once
// Relays the pointer's down and up on a shop button as one pressing event.
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ui/event_system.h"

class ShopPopupButtonTouchZone : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  engine::Event<bool> IsPressing;
  void OnPointerDown(engine::PointerEventData&) override { IsPressing.Invoke(true); }
  void OnPointerUp(engine::PointerEventData&) override { IsPressing.Invoke(false); }
};
