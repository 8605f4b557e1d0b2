/*
 * Lists the active icons, gives each a position from 0 to 1 and a range of values around it, and
 * moves the strip's value between those positions. Enabling the component rebuilds the list and
 * selects the first icon, which also starts the automatic slide where allowed. A finished slide
 * and a drag both end in OnEndDragProcess, which snaps to the icon whose range holds the value and
 * starts the next wait. The item list and the range list are filled together, so one index serves
 * both.
 */
#include "ui/combo_icon_behavior.h"

#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"

namespace {
bool ActiveInHierarchy(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
void ShowDot(const ComboIconItem& item, bool on) {
  if (item.itemMenuDot && item.itemMenuDot->gameObject().activeSelf() != on) item.itemMenuDot->gameObject().SetActive(on);
}
}  // namespace

void ComboIconBehavior::OnEnable() { SettingItemLst(); }

void ComboIconBehavior::OnDisable() {
  StopAutoChangeIcon();
  if (_valueChangedRoutine.Valid()) StopRoutine(_valueChangedRoutine);
  _valueChangedRoutine = {};
  if (_slide) _slide->Kill();
}

void ComboIconBehavior::SettingItemLst() {
  _availableItemLst.clear();
  _rangeValuePositionOfItems.clear();
  for (const ComboIconItem& item : items) {
    if (!ActiveInHierarchy(item.itemGO)) {
      ShowDot(item, false);
      continue;
    }
    _availableItemLst.push_back(item);
  }
  // Each icon sits at an even share of the strip and owns the values nearest to it; the first
  // range starts at 0 and the last reaches just past 1, so both ends select their icon.
  const int n = static_cast<int>(_availableItemLst.size());
  // Three icons give a share of 0.5 and sit at 0, 0.5 and 1. A single icon has no gap to divide by
  // and sits at 0.
  const float share = n > 1 ? 1.0f / static_cast<float>(n - 1) : 1.0f;
  for (int i = 0; i < n; ++i) {
    const float at = static_cast<float>(i) * share;
    _availableItemLst[i].slideValue = n > 1 ? at : 0;
    // Of three icons the middle one owns 0.25 to 0.75, less half of deltaChecking at either end. A
    // single icon owns everything from 0 to 1 + deltaChecking.
    const float start = i == 0 ? 0 : at - share / 2 + deltaChecking / 2;
    const float end = i == n - 1 ? std::max(at, 1.0f) + deltaChecking : at + share / 2 - deltaChecking / 2;
    _rangeValuePositionOfItems.push_back({start, end});
  }
  // The check also prevents endless recursion: with an empty list SelectedFirstItem would call
  // ValidSettingItemLst, which calls this method again.
  if (n > 0) SelectedFirstItem();
}

bool ComboIconBehavior::ValidSettingItemLst() {
  if (_availableItemLst.empty()) SettingItemLst();
  return !_availableItemLst.empty();
}

// Counts the active icons afresh, because an icon may have been switched off since the list was
// built. One remaining icon leaves nothing to slide to.
bool ComboIconBehavior::IsDragAble() const {
  if (_availableItemLst.empty() || !isCanDraggable) return false;
  int active = 0;
  for (const ComboIconItem& item : _availableItemLst)
    if (ActiveInHierarchy(item.itemGO)) ++active;
  return active > 1;
}

engine::GameObject* ComboIconBehavior::SelectedIcon() const {
  if (currentSelectIndex < 0 || currentSelectIndex >= static_cast<int>(_availableItemLst.size())) return nullptr;
  return _availableItemLst[currentSelectIndex].itemGO.Get();
}

void ComboIconBehavior::ScaleDots(int selected, float duration) {
  for (int i = 0; i < static_cast<int>(_availableItemLst.size()); ++i)
    if (engine::RectTransform* dot = _availableItemLst[i].itemMenuDot.Get())
      engine::DOScale(dot->transform(), i == selected ? menuDotSelected : menuDotNormal, duration);
}

void ComboIconBehavior::SelectedFirstItem() {
  if (!ValidSettingItemLst()) return;
  CheckDragAble();
  currentSelectIndex = 0;
  SetValue(0);
  ScaleDots(0, 0.1f);
}

// Brings scrolling, the automatic slide and the dots in line with the number of active icons. The
// old wait is stopped before a new one starts, so repeated calls don't pile up waits.
void ComboIconBehavior::CheckDragAble() {
  if (!ValidSettingItemLst()) return;
  const bool draggable = IsDragAble();
  if (engine::ScrollRect* view = scrollRect.Get()) view->horizontal = draggable;
  StopAutoChangeIcon();
  if (draggable && isAutoSlide) StartAutoChangeIcon();
  for (const ComboIconItem& item : _availableItemLst) ShowDot(item, draggable && ActiveInHierarchy(item.itemGO));
}

void ComboIconBehavior::StartAutoChangeIcon() {
  if (gameObject().activeInHierarchy()) _autoChangedRoutine = StartRoutine(C_AutoChangeIcon());
}

void ComboIconBehavior::StopAutoChangeIcon() {
  if (_autoChangedRoutine.Valid()) StopRoutine(_autoChangedRoutine);
  _autoChangedRoutine = {};
  if (_slide) _slide->Kill();
  _slide.reset();
}

// Performs one step only: wait, choose a neighbour, slide. The next step is started by
// OnEndDragProcess when the slide completes. The checks come after the wait because the icons may
// have changed meanwhile.
engine::Routine ComboIconBehavior::C_AutoChangeIcon() {
  co_await engine::WaitSeconds{delayChangeIconTime};
  if (!ValidSettingItemLst() || !IsDragAble()) co_return;
  const int last = static_cast<int>(_availableItemLst.size()) - 1;
  const int s = currentSelectIndex;
  // The ends set the direction and the icons between keep it, so three icons are visited as 0, 1,
  // 2, 1, 0. Despite its name, isMoveLeftDir being true leads to higher indices.
  if (s <= 0) {
    posMoveIndex = s + 1;
    isMoveLeftDir = true;
  } else if (s >= last) {
    isMoveLeftDir = false;
    posMoveIndex = s - 1;
  } else {
    posMoveIndex = isMoveLeftDir ? s + 1 : s - 1;
  }
  // The two ends use exactly 0 and 1 instead of a computed position that may carry a rounding
  // error.
  const float target = posMoveIndex == 0 ? 0 : posMoveIndex == last ? 1 : _availableItemLst[posMoveIndex].slideValue;
  engine::Ref<ComboIconBehavior> self(this);
  const int from = s, to = posMoveIndex;
  _slide = engine::Tweens::To<float>([self] { return self ? self->Value() : 0.0f; },
                                     [self](float v) {
                                       if (self) self->SetValue(v);
                                     },
                                     target, movingTime)
               ->SetLink(this)
               .OnStart([self, from, to] {
                 if (!self) return;
                 // The indices were taken before the slide, so they are checked against the list
                 // as it is now.
                 for (int i : {from, to})
                   if (i >= 0 && i < static_cast<int>(self->_availableItemLst.size()))
                     if (engine::RectTransform* dot = self->_availableItemLst[i].itemMenuDot.Get())
                       engine::DOScale(dot->transform(), i == to ? self->menuDotSelected : self->menuDotNormal, 0.25f);
               })
               .OnComplete([self] {
                 if (self) self->OnEndDragProcess(false);
               });
}

void ComboIconBehavior::OnEndDragProcess(bool) {
  const float value = Value();
  for (int i = 0; i < static_cast<int>(_rangeValuePositionOfItems.size()); ++i) {
    const engine::Vec2 range = _rangeValuePositionOfItems[i];
    // The start belongs to the range and the end does not. A value that lies in no range leaves
    // the selection and the strip as they are.
    if (range.x > value || range.y <= value) continue;
    currentSelectIndex = i;
    SetValue(_availableItemLst[i].slideValue);
    if (isAutoSlide) {
      StopAutoChangeIcon();
      StartAutoChangeIcon();
    }
  }
}

void ComboIconBehavior::BeginDrag() {
  // Keeps the automatic slide from moving the strip against the finger; OnEndDragProcess starts it
  // again.
  if (IsDragAble()) StopAutoChangeIcon();
}

void ComboIconBehavior::EndDrag() {
  if (!IsDragAble()) return;
  // A newer drag replaces the pending snap of an earlier one, so the delay counts from the last
  // release.
  if (_valueChangedRoutine.Valid()) StopRoutine(_valueChangedRoutine);
  _valueChangedRoutine = StartRoutine(DelayedValueChanged());
}

engine::Routine ComboIconBehavior::DelayedValueChanged() {
  co_await engine::WaitSeconds{movingTime};
  OnEndDragProcess(false);
  // Snapping does not resize the dots. An automatic slide does that as it starts, so after a drag
  // it has to be done here.
  ScaleDots(currentSelectIndex, 0.1f);
}

void ComboIconBehavior::RebuildLayout() {
  engine::ScrollRect* view = scrollRect.Get();
  engine::RectTransform* content = view ? view->content.Get() : nullptr;
  if (!content) return;
  // The content is laid out before its parent, so that the parent can arrange it by its new size.
  if (content->gameObject().GetComponent<engine::LayoutGroup>()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
  if (engine::Transform* parent = content->transform().parent())
    if (parent->gameObject().GetComponent<engine::LayoutGroup>())
      engine::LayoutRebuilder::ForceRebuildLayoutImmediate(engine::RectOf(parent->gameObject()));
}
