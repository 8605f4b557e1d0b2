#pragma once
// Pointer input for UI objects. Handlers are interfaces a component implements; the event system
// routes a touch on an object to the nearest object at or above it that handles the event.
//
// Input is refused when no event system is enabled (the game switches its object off to block
// all touches), when the object is inactive, when a canvas above it is disabled, or when a
// canvas group above it does not block raycasts (touches pass through it).
#include <optional>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

struct PointerEventData {
  enum class InputButton { Left, Right, Middle };
  int pointerId = 0;
  InputButton button = InputButton::Left;
  Vec2 position{};       // canvas units
  Vec2 delta{};          // since the last event of this touch
  Vec2 pressPosition{};  // where the touch began
  bool dragging = false;
  bool eligibleForClick = false;
  int clickCount = 0;
  bool used = false;
  Ref<GameObject> pointerPress;  // the object that took the press
  Ref<GameObject> pointerDrag;   // the object that takes the drag
  void Use() { used = true; }
};

struct IPointerEnterHandler {
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};
struct IPointerExitHandler {
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& data) = 0;
};
struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};

// A full-screen overlay that swallows touches: while it is active, everything drawn before it
// under the same parent (its earlier siblings and all below them) takes no input.
class InputBlocker : public Component {};

enum class InputResult {
  Delivered,      // a handler took it
  NoHandler,      // allowed, but nothing at or above the object handles it
  NoEventSystem,  // input is off
  Inactive,       // the object is not active in the hierarchy
  Blocked,        // a disabled canvas or a non-blocking canvas group is above it, or a blocker covers it
};
const char* ToString(InputResult result);

class EventSystem : public Component {
 public:
  // The first enabled event system, or nullptr: then no input reaches anything.
  static EventSystem* current();

  int pixelDragThreshold = 10;

  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(GameObject* go) { selected_ = go; }

  // Whether a touch on the object may reach it (see above). Static so callers need no instance.
  static InputResult Check(const GameObject& target);

  // A whole tap: enter, down, up, click, exit. Delivered when any handler took part of it.
  static InputResult Tap(GameObject& target, Vec2 position = {});
  static InputResult PointerDown(GameObject& target, Vec2 position = {});
  static InputResult PointerUp(GameObject& target, Vec2 position = {});
  static InputResult PointerClick(GameObject& target, Vec2 position = {});
  // A whole drag at once: down, begin drag once past the threshold, drag steps, up, click when
  // the drag never began, end drag.
  static InputResult Drag(GameObject& target, Vec2 from, Vec2 to, int steps = 5);

  // A drag spread over frames: begin, move to positions (one call a frame), end.
  static InputResult BeginTouch(GameObject& target, Vec2 position);
  static InputResult MoveTouch(Vec2 position);
  static InputResult EndTouch(Vec2 position);
  static bool touching();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Touch {
    Ref<GameObject> target;
    PointerEventData data;
  };
  static InputResult Move(Touch& touch, Vec2 position);
  static InputResult Release(Touch& touch, Vec2 position);

  Ref<GameObject> selected_;
  std::optional<Touch> touch_;
};

// Calls every live component implementing H on the nearest object at or above `from` that has one.
// Returns the object that handled it, or nullptr.
template <typename H, typename F>
GameObject* ExecuteHierarchy(GameObject& from, F&& call) {
  for (GameObject* o = &from; o; o = o->parent()) {
    std::vector<Ref<Component>> handlers;
    for (const auto& c : o->components())
      if (c && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    if (handlers.empty()) continue;
    for (auto& c : handlers)
      if (c && c->isActiveAndEnabled()) call(*dynamic_cast<H*>(c.Get()));
    return o;
  }
  return nullptr;
}

}  // namespace engine
