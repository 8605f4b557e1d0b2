#pragma once
// A scroll view: a content rectangle moved inside a viewport by drags, with inertia that slows
// down over time, and an elastic or clamped edge.
//
// Normalised positions: 0 is the left or bottom edge of the content, 1 the right or top.
#include <cstdint>
#include <vector>

#include "engine/event.h"
#include "engine/ref.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // this object's rectangle when unset
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;  // the share of speed left after one second
  Event<Vec2> onValueChanged;

  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(0, v); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(1, v); }

  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
  };
  RectTransform* View() const;
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;  // in the viewport's space, grown to the view where smaller
  // Whether bounds_ still holds for this content and view (nothing on their way to the root
  // moved since it was worked out, and the layout is the same).
  bool BoundsStand(const RectTransform* c, const RectTransform* v) const;
  // bounds_ was worked out for this content and view under this layout.
  bool BoundsKeptFor(const RectTransform* c, const RectTransform* v) const {
    return boundsAt_ == LayoutGeneration() && boundsContent_ == c && boundsView_ == v;
  }
  // Nothing moved since the chains were last seen, or no watched transform did (each link is
  // watched): no link of them moved, without a look at them.
  bool LinksSurelyStill() const { return posesAt_ == TransformGeneration() || watchedAt_ == WatchedMoveGeneration(); }
  // Resting as the last late update left it: no drag, no speed, the same settings and layout.
  bool AtRest() const;
  Bounds ComputeContentBounds() const;
  Vec2 CalculateOffset(Vec2 delta) const;
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(int axis, float value);
  void SetContentAnchoredPosition(Vec2 p);
  // The late update past the test for rest it begins with.
  [[gnu::noinline]] void LateUpdateUnlessStill();
  // The late update's work when not at rest: springs back, coasts, and follows the drag.
  [[gnu::noinline]] void Move(RectTransform* c, float dt);

  Vec2 velocity_{};
  bool dragging_ = false;
  Vec2 pointerStart_{};
  Vec2 contentStart_{};
  Vec2 prevPosition_{};
  // The content's bounds are asked for every frame; they are worked out again only when a
  // transform on the content's or the view's way to the root, or the layout, has changed.
  struct Pose {
    const Transform* transform;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  mutable std::vector<Pose> boundsKey_, poses_;
  mutable Bounds bounds_{};
  mutable std::uint64_t boundsAt_ = 0;  // layout generation of bounds_
  // Nothing moved since bounds_ was checked, or no link of the chains did: it stands without
  // comparing the poses.
  mutable std::uint64_t posesAt_ = 0;  // transform generation of boundsKey_
  // The watched-move generation at which the chains were last seen unmoved (each link is watched).
  mutable std::uint64_t watchedAt_ = 0;
  // The links of boundsKey_ to check for a move: the content's chain alone when the view is on it
  // (the view's chain is then the same transforms), else both.
  mutable std::size_t linksToCheck_ = 0;
  mutable const RectTransform* boundsContent_ = nullptr;
  mutable const RectTransform* boundsView_ = nullptr;
  // The last late update had nothing to do: no drag, no speed, and the content within the view
  // for these settings. While the bounds stand and the settings are the same, neither has the
  // next one.
  struct Rest {
    std::uint64_t layout = 0;  // 0: not resting
    MovementType movementType = MovementType::Unrestricted;
    bool horizontal = false, vertical = false;
    // This object's rectangle when no viewport was set and it was the view: still what View()
    // finds without a viewport while the layout generation stands (no component came or went).
    const RectTransform* ownView = nullptr;
  } rest_;
};

}  // namespace engine
