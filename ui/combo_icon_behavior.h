#pragma once
// The icon carousel: offer icons sharing one slot, shown one at a time with a row of dots (the
// icon in view has the large dot). It slides by itself to the next icon every few seconds, back
// and forth, and snaps to the nearest icon after a drag. The ranges of values that select each
// icon follow the number of icons shown, so every icon can be reached however many there are.
#include <vector>

#include "engine/tween.h"
#include "engine/ui/rect_transform.h"
#include "ui/slideable_items.h"

struct ComboIconItem {
  engine::Ref<engine::GameObject> itemGO;
  // May be absent.
  engine::Ref<engine::RectTransform> itemMenuDot;
  float slideValue = 0;
};

class ComboIconBehavior : public SlideableItems {
 public:
  std::vector<ComboIconItem> items;
  engine::Vec3 menuDotNormal{1, 1, 1};
  engine::Vec3 menuDotSelected{1.5f, 1.5f, 1};

  bool IsDragAble() const override;
  void SelectedFirstItem() override;
  void CheckDragAble() override;
  void OnEndDragProcess(bool isManualDrag) override;
  void StopAutoChangeIcon();
  void RebuildLayout();

  const std::vector<ComboIconItem>& AvailableItems() const { return _availableItemLst; }
  const std::vector<engine::Vec2>& Ranges() const { return _rangeValuePositionOfItems; }
  // The icon shown, or nullptr.
  engine::GameObject* SelectedIcon() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void BeginDrag() override;
  void EndDrag() override;

 private:
  void SettingItemLst();
  bool ValidSettingItemLst();
  void ScaleDots(int selected, float duration);
  void StartAutoChangeIcon();
  engine::Routine C_AutoChangeIcon();
  engine::Routine DelayedValueChanged();

  std::vector<ComboIconItem> _availableItemLst;
  engine::RoutineId _autoChangedRoutine;
  engine::TweenPtr _slide;
  int posMoveIndex = 0;
  bool isMoveLeftDir = true;
};
