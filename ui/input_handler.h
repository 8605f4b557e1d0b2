#pragma once
// The training room's tap zone: a tap raises onClick, a horizontal drag raises onDrag per step;
// a touch that turned into a drag does not also tap.
#include "engine/event.h"
#include "engine/ui/event_system.h"

class InputHandler : public engine::Component,
                     public engine::IPointerClickHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
 public:
  float m_RotationSpeed = 0.1f;
  bool m_clickSupport = true;
  bool m_dragSupport = true;
  bool m_gyroSupport = false;

  engine::Event<> onClick;
  engine::Event<float> onDrag;

  bool GyroSupport() const { return m_gyroSupport; }
  bool DragSupport() const { return m_dragSupport; }
  void SetDragSupport(bool on) { m_dragSupport = on; }
  bool IsDragging() const { return _dragged; }

  void OnPointerClick(engine::PointerEventData& data) override;
  void OnBeginDrag(engine::PointerEventData&) override { _dragged = true; }
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData&) override { _dragged = false; }

 protected:
  void OnDestroy() override {
    onClick.Clear();
    onDrag.Clear();
  }

 private:
  bool _dragged = false;
};
