/*
 * Routes simulated touches to the handler components of UI objects. A touch runs through
 * BeginTouch, MoveTouch and EndTouch, and between those calls its state rests in touch_ of the
 * current event system; Tap and Drag run the same sequence within one call. PointerDown, PointerUp
 * and PointerClick send a single event and leave touch_ alone. Check decides whether a touch may
 * start, and is asked again before drag events and before the click, because handlers can switch
 * input off midway.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {
// Enabled event systems in the order they were enabled; the first is current.
std::vector<EventSystem*>& LiveSystems() {
  static std::vector<EventSystem*> live;
  return live;
}

bool AnyCanvasDisabled(const GameObject& go) {
  for (const GameObject* o = &go; o; o = o->parent())
    for (Canvas* c : o->GetComponents<Canvas>())
      if (!c->enabled()) return true;
  return false;
}

// Climbs from the object and, at each level, looks only at the siblings listed after the one it
// came from. With children [A, blocker, B], A and all below it are covered, while B is not.
bool CoveredByBlocker(const GameObject& go) {
  for (const GameObject* o = &go; o && o->parent(); o = o->parent()) {
    bool later = false;
    for (const auto& sibling : o->parent()->children()) {
      if (!sibling) continue;
      if (sibling.get() == o) {
        later = true;
        continue;
      }
      if (later && sibling->activeInHierarchy() && sibling->GetComponent<InputBlocker>()) return true;
    }
  }
  return false;
}

InputResult Merge(InputResult a, bool delivered) {
  return delivered ? InputResult::Delivered : a;
}
}  // namespace

const char* ToString(InputResult result) {
  switch (result) {
    case InputResult::Delivered: return "delivered";
    case InputResult::NoHandler: return "nothing handles it";
    case InputResult::NoEventSystem: return "input is off (no enabled event system)";
    case InputResult::Inactive: return "the object is not active";
    case InputResult::Blocked: return "input is blocked by a canvas or canvas group above it, or an overlay covers it";
  }
  return "?";
}

void EventSystem::OnEnable() { LiveSystems().push_back(this); }

void EventSystem::OnDisable() {
  auto& live = LiveSystems();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // A touch under way is dropped without up, click or exit events.
  touch_.reset();
}

EventSystem* EventSystem::current() {
  auto& live = LiveSystems();
  return live.empty() ? nullptr : live.front();
}

// The tests run in order and the first that fails names the reason. Delivered also means current()
// is not null, which callers count on when they dereference it straight afterwards.
InputResult EventSystem::Check(const GameObject& target) {
  if (!current()) return InputResult::NoEventSystem;
  if (!target.IsAlive() || !target.activeInHierarchy()) return InputResult::Inactive;
  if (AnyCanvasDisabled(target) || !GroupsAllowRaycasts(target) || CoveredByBlocker(target)) return InputResult::Blocked;
  return InputResult::Delivered;
}

InputResult EventSystem::PointerDown(GameObject& target, Vec2 position) {
  if (InputResult r = Check(target); r != InputResult::Delivered) return r;
  PointerEventData data;
  data.position = data.pressPosition = position;
  data.eligibleForClick = true;
  GameObject* selectable = nullptr;
  for (GameObject* o = &target; o && !selectable; o = o->parent())
    if (o->GetComponent<Selectable>()) selectable = o;
  // When neither the target nor a parent has a Selectable, this passes null and so clears the
  // selection.
  current()->SetSelectedGameObject(selectable);
  GameObject* took = ExecuteHierarchy<IPointerDownHandler>(target, [&](auto& h) { h.OnPointerDown(data); });
  return Merge(InputResult::NoHandler, took);
}

InputResult EventSystem::PointerUp(GameObject& target, Vec2 position) {
  if (InputResult r = Check(target); r != InputResult::Delivered) return r;
  PointerEventData data;
  data.position = data.pressPosition = position;
  GameObject* took = ExecuteHierarchy<IPointerUpHandler>(target, [&](auto& h) { h.OnPointerUp(data); });
  return Merge(InputResult::NoHandler, took);
}

InputResult EventSystem::PointerClick(GameObject& target, Vec2 position) {
  if (InputResult r = Check(target); r != InputResult::Delivered) return r;
  PointerEventData data;
  data.position = data.pressPosition = position;
  data.eligibleForClick = true;
  data.clickCount = 1;
  GameObject* took = ExecuteHierarchy<IPointerClickHandler>(target, [&](auto& h) { h.OnPointerClick(data); });
  return Merge(InputResult::NoHandler, took);
}

InputResult EventSystem::Tap(GameObject& target, Vec2 position) {
  // NoHandler does not stop the tap: the touch has begun, and the object may still handle up or
  // click without handling enter or down.
  if (InputResult r = BeginTouch(target, position); r != InputResult::Delivered && r != InputResult::NoHandler)
    return r;
  return EndTouch(position);
}

InputResult EventSystem::Drag(GameObject& target, Vec2 from, Vec2 to, int steps) {
  if (InputResult r = BeginTouch(target, from); r != InputResult::Delivered && r != InputResult::NoHandler)
    return r;
  // At least one step avoids a division by zero below, and the last step has t = 1, which ends at
  // `to`. From x = 0 to 100 in 5 steps the moves go to 20, 40, 60, 80 and 100; with a threshold of
  // 10 the drag begins at the first.
  steps = std::max(steps, 1);
  bool delivered = false;
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    // MoveTouch stands on the left of the ||, so it runs on each step even after an earlier one
    // was delivered.
    delivered = MoveTouch(Vec2::Lerp(from, to, t)) == InputResult::Delivered || delivered;
  }
  return Merge(EndTouch(to), delivered);
}

bool EventSystem::touching() {
  EventSystem* es = current();
  return es && es->touch_.has_value();
}

InputResult EventSystem::BeginTouch(GameObject& target, Vec2 position) {
  if (InputResult r = Check(target); r != InputResult::Delivered) return r;
  EventSystem* es = current();
  // A touch still open is replaced, and gets no up event.
  es->touch_.reset();
  Touch touch;
  touch.target = &target;
  PointerEventData& data = touch.data;
  data.position = data.pressPosition = position;
  data.eligibleForClick = true;
  GameObject* selectable = nullptr;
  for (GameObject* o = &target; o && !selectable; o = o->parent())
    if (o->GetComponent<Selectable>()) selectable = o;
  es->SetSelectedGameObject(selectable);

  bool delivered = ExecuteHierarchy<IPointerEnterHandler>(target, [&](auto& h) { h.OnPointerEnter(data); });
  GameObject* press = ExecuteHierarchy<IPointerDownHandler>(target, [&](auto& h) { h.OnPointerDown(data); });
  delivered = delivered || press;
  data.pointerPress = press;
  // The drag goes to the nearest drag handler, which may be a scroll view above a button.
  for (GameObject* o = &target; o && !data.pointerDrag; o = o->parent())
    for (const auto& c : o->components())
      if (c && c->isActiveAndEnabled() && dynamic_cast<IDragHandler*>(c.get())) {
        data.pointerDrag = o;
        break;
      }
  // The enter and down handlers ran while the touch was still local, and may have disabled this
  // system. Storing it only if the system is still current keeps a dead touch from waiting there.
  if (current() == es) es->touch_ = std::move(touch);
  return Merge(InputResult::NoHandler, delivered);
}

InputResult EventSystem::MoveTouch(Vec2 position) {
  EventSystem* es = current();
  if (!es) return InputResult::NoEventSystem;
  if (!es->touch_) return InputResult::NoHandler;
  return Move(*es->touch_, position);
}

InputResult EventSystem::Move(Touch& touch, Vec2 position) {
  PointerEventData& data = touch.data;
  // The delta must be taken before position is overwritten. Both are updated even when no drag
  // follows, so the next delta starts from here.
  data.delta = position - data.position;
  data.position = position;
  GameObject* drag = data.pointerDrag.Get();
  if (!drag || Check(*drag) != InputResult::Delivered) return InputResult::NoHandler;
  bool delivered = false;
  if (!data.dragging) {
    const float threshold = static_cast<float>(current()->pixelDragThreshold);
    // The distance is measured from the press, not from the last move, so small moves add up: at a
    // threshold of 10, moves to 4, 8 and 12 begin the drag on the third.
    if ((position - data.pressPosition).Length() < threshold) return InputResult::NoHandler;
    data.dragging = true;
    // From here on the release gives no click, even if the pointer returns to where it was
    // pressed.
    data.eligibleForClick = false;
    delivered = ExecuteHierarchy<IBeginDragHandler>(*drag, [&](auto& h) { h.OnBeginDrag(data); }) != nullptr;
  }
  // The begin handlers may have destroyed the object, so the Ref is asked again before the raw
  // pointer is used.
  if (data.pointerDrag)
    delivered = ExecuteHierarchy<IDragHandler>(*drag, [&](auto& h) { h.OnDrag(data); }) || delivered;
  return delivered ? InputResult::Delivered : InputResult::NoHandler;
}

InputResult EventSystem::EndTouch(Vec2 position) {
  EventSystem* es = current();
  if (!es) return InputResult::NoEventSystem;
  if (!es->touch_) return InputResult::NoHandler;
  // The touch is taken out before its last events go out, so handlers see touching() as false and
  // can begin a new touch that is not wiped afterwards. Moving the value leaves the optional
  // engaged, hence the reset.
  Touch touch = std::move(*es->touch_);
  es->touch_.reset();
  return Release(touch, position);
}

InputResult EventSystem::Release(Touch& touch, Vec2 position) {
  PointerEventData& data = touch.data;
  data.delta = position - data.position;
  data.position = position;
  GameObject* target = touch.target.Get();
  bool delivered = false;
  // The up event goes first to the object that took the press, and without a Check, so a pressed
  // widget can still be released after input was switched off during the touch.
  if (GameObject* press = data.pointerPress.Get())
    delivered = ExecuteHierarchy<IPointerUpHandler>(*press, [&](auto& h) { h.OnPointerUp(data); }) != nullptr;
  else if (target && target->activeInHierarchy())
    delivered = ExecuteHierarchy<IPointerUpHandler>(*target, [&](auto& h) { h.OnPointerUp(data); }) != nullptr;
  // The click is searched for from the touched object, not from the one that took the press. Check
  // runs after the up handlers, so what they changed counts.
  if (data.eligibleForClick && target && Check(*target) == InputResult::Delivered) {
    data.clickCount = 1;
    delivered = ExecuteHierarchy<IPointerClickHandler>(*target, [&](auto& h) { h.OnPointerClick(data); }) || delivered;
  }
  if (data.dragging) {
    if (GameObject* drag = data.pointerDrag.Get())
      delivered = ExecuteHierarchy<IEndDragHandler>(*drag, [&](auto& h) { h.OnEndDrag(data); }) || delivered;
    // Cleared only after the end handlers, which therefore still see dragging as true.
    data.dragging = false;
  }
  if (target && target->activeInHierarchy())
    delivered = ExecuteHierarchy<IPointerExitHandler>(*target, [&](auto& h) { h.OnPointerExit(data); }) || delivered;
  return delivered ? InputResult::Delivered : InputResult::NoHandler;
}

}  // namespace engine
