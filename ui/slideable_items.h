#pragma once
// A draggable strip on a scroll view: the base of the icon carousel, with hooks for the drag and
// for the selection. Its value (0 to 1) is the strip's horizontal position.
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_rect.h"

class SlideableItems : public engine::Component, public engine::IBeginDragHandler, public engine::IEndDragHandler {
 public:
  engine::Ref<engine::ScrollRect> scrollRect;
  bool isCanDraggable = false;
  // Width of one entry's range of values, and the gap between two ranges.
  float stepMoving = 0.5f;
  float deltaChecking = 0.01f;
  bool isUseScaleEffect = false;
  engine::Vec2 selectScale{1, 1}, unSelectScale{0.75f, 0.75f};
  bool isAutoSlide = true;
  float movingTime = 0.7f;
  float delayChangeIconTime = 3;

  int CurrentSelectIndex() const { return currentSelectIndex; }
  // The strip's position; setting it moves the scroll view too.
  float Value() const { return value_; }
  void SetValue(float value);

  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;
  virtual bool IsDragAble() const { return isCanDraggable; }
  virtual void SelectedFirstItem() {}
  virtual void CheckDragAble() {}
  virtual void OnEndDragProcess(bool isManualDrag) { (void)isManualDrag; }

 protected:
  virtual void BeginDrag() {}
  virtual void EndDrag() {}

  int currentSelectIndex = 0;
  engine::RoutineId _valueChangedRoutine;
  std::vector<engine::Vec2> _rangeValuePositionOfItems;

 private:
  float value_ = 0;
};
