/*
 * Moves a content rectangle within a view by drags, by set normalised positions, and by a
 * per-frame step that springs back or coasts. Drag events place the content directly while
 * LateUpdate measures its speed, so the motion goes on after release. Both rely on CalculateOffset
 * to tell how far a move would pull a content edge inside the view. It reads bounds cached by
 * ContentBounds, and the same cache lets LateUpdate return early while nothing moves.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/time.h"

namespace engine {

namespace {

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Turns an overshoot into the smaller distance shown, which grows ever more slowly and stays below
// the view's size. An overshoot of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards target (the usual game smoothing function).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // An output beyond the target, seen from where the step began, is put exactly on it with no
  // speed, so the spring does not swing back. From 0 towards 10, an output of 10.2 becomes 10.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = dt > 0 ? (output - target) / dt : 0;
  }
  return output;
}

}  // namespace

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  RectTransform* v = View();
  if (!v) return {};
  const Rect r = v->rect();
  return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

inline bool ScrollRect::AtRest() const {
  // velocity_ == Vec2{} (either zero's sign) in one test of its bits.
  constexpr std::uint64_t kSigns = 0x8000'0000'8000'0000;
  return rest_.layout == LayoutGeneration() && !dragging_ && (std::bit_cast<std::uint64_t>(velocity_) & ~kSigns) == 0 &&
         rest_.movementType == movementType && rest_.horizontal == horizontal && rest_.vertical == vertical;
}

bool ScrollRect::BoundsStand(const RectTransform* c, const RectTransform* v) const {
  if (!BoundsKeptFor(c, v)) return false;
  if (LinksSurelyStill()) return true;
  // Something moved somewhere: only a link of the two chains matters. With the layout
  // unchanged no object was reparented or destroyed, so the links are those in boundsKey_.
  const auto links = boundsKey_.begin() + static_cast<std::ptrdiff_t>(linksToCheck_);
  const bool still = std::none_of(boundsKey_.begin(), links, [this](const Pose& p) {
    return p.transform && p.transform->movedAt() > posesAt_;
  });
  if (still) {  // boundsKey_ still holds the chains' poses
    // Both stamps are brought up to date, so the next call returns early until something moves
    // again.
    posesAt_ = TransformGeneration();
    watchedAt_ = WatchedMoveGeneration();
  }
  return still;
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v) return {};
  if (BoundsStand(c, v)) return bounds_;
  posesAt_ = TransformGeneration();
  boundsContent_ = c;
  boundsView_ = v;
  poses_.clear();
  for (const RectTransform* end : {c, v}) {
    for (const Transform* t = &end->transform(); t; t = t->parent()) {
      // Each link is watched before watchedAt_ is read below, so a later move of a link shows as a
      // new generation.
      t->Watch();
      poses_.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
    }
    // A null entry closes each chain, so links shifted from one chain to the other cannot compare
    // equal.
    poses_.push_back({});
  }
  watchedAt_ = WatchedMoveGeneration();
  static_assert(sizeof(Pose) == sizeof(const Transform*) + 10 * sizeof(float), "no padding to compare");
  // Compared bit for bit: the same inputs give the very same bounds.
  if (boundsAt_ == LayoutGeneration() && poses_.size() == boundsKey_.size() &&
      std::memcmp(poses_.data(), boundsKey_.data(), poses_.size() * sizeof(Pose)) == 0)
    return bounds_;
  bounds_ = ComputeContentBounds();
  boundsAt_ = LayoutGeneration();
  boundsKey_.swap(poses_);
  // The content's chain runs up to its separator; the view's is a part of it when the view is on it.
  const auto contentEnd = std::find_if(boundsKey_.begin(), boundsKey_.end(), [](const Pose& p) { return !p.transform; });
  const bool viewOnIt = std::any_of(boundsKey_.begin(), contentEnd,
                                    [v](const Pose& p) { return p.transform == &v->transform(); });
  linksToCheck_ = viewOnIt ? static_cast<std::size_t>(contentEnd - boundsKey_.begin()) : boundsKey_.size();
  return bounds_;
}

ScrollRect::Bounds ScrollRect::ComputeContentBounds() const {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  const auto corners = c->GetWorldCorners();
  Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec2 hi{-lo.x, -lo.y};
  for (const Vec3& w : corners) {
    const Vec3 p = v->transform().InverseTransformPoint(w);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // A content smaller than the view is treated as the view's size, around its pivot.
  const Bounds view = ViewBounds();
  const Vec2 pivot = c->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    // With a view 100 wide, a content 60 wide and a pivot of 0.25, the excess is 40: the left edge
    // moves out by 10 and the right by 30.
    const float excess = At(view.size(), axis) - (At(hi, axis) - At(lo, axis));
    if (excess > 0) {
      At(lo, axis) -= excess * At(pivot, axis);
      At(hi, axis) += excess * (1 - At(pivot, axis));
    }
  }
  return {lo, hi};
}

// Gives the correction to add to delta so that the content covers the view again; nothing is moved
// here. With the view at 0 to 100 and the content at -20 to 180, a delta of 50 puts the content's
// minimum at 30, so the offset is -30. An axis that is switched off gets zero.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset{};
  if (movementType == MovementType::Unrestricted || !content) return offset;
  const Bounds view = ViewBounds();
  Bounds c = ContentBounds();
  c.min = c.min + delta;
  c.max = c.max + delta;
  if (horizontal) {
    if (c.min.x > view.min.x)
      offset.x = view.min.x - c.min.x;
    else if (c.max.x < view.max.x)
      offset.x = view.max.x - c.max.x;
  }
  if (vertical) {
    if (c.max.y < view.max.y)
      offset.y = view.max.y - c.max.y;
    else if (c.min.y > view.min.y)
      offset.y = view.min.y - c.min.y;
  }
  return offset;
}

float ScrollRect::NormalizedPosition(int axis) const {
  if (!content) return 0;
  const Bounds view = ViewBounds();
  const Bounds c = ContentBounds();
  // The length that does not fit in the view. With the view at 0 to 100 and the content at -50 to
  // 250 it is 200, and the position is 50 / 200 = 0.25.
  const float hidden = At(c.size(), axis) - At(view.size(), axis);
  if (hidden <= 0) return At(view.min, axis) > At(c.min, axis) ? 1.0f : 0.0f;
  return (At(view.min, axis) - At(c.min, axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  SetNormalizedPosition(0, p.x);
  SetNormalizedPosition(1, p.y);
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
  RectTransform* c = content.Get();
  if (!c) return;
  const Bounds view = ViewBounds();
  const Bounds bounds = ContentBounds();
  const float hidden = At(bounds.size(), axis) - At(view.size(), axis);
  const float targetMin = At(view.min, axis) - value * hidden;
  Vec2 pos = c->anchoredPosition();
  // The position moves as far as the bounds' minimum has to. With 200 hidden, the view's minimum
  // at 0 and the content's at -50, a value of 0.5 wants the minimum at -100, so the position drops
  // by 50.
  const float next = At(pos, axis) + targetMin - At(bounds.min, axis);
  if (std::fabs(next - At(pos, axis)) <= 0.01f) return;
  At(pos, axis) = next;
  c->SetAnchoredPosition(pos);
  velocity_ = {};
  onValueChanged.Invoke(normalizedPosition());
}

// Drags and the late update both place the content here: an axis that is off keeps its old
// coordinate, and listeners run only when the position really changes.
void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
  RectTransform* c = content.Get();
  if (!c) return;
  const Vec2 old = c->anchoredPosition();
  if (!horizontal) p.x = old.x;
  if (!vertical) p.y = old.y;
  if (p == old) return;
  c->SetAnchoredPosition(p);
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
  dragging_ = true;
  pointerStart_ = data.pressPosition;  // the content follows the finger from where it touched down
  contentStart_ = content->anchoredPosition();
  prevPosition_ = contentStart_;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || !content) return;
  // Worked out from the drag's start and not from the last event, so corrections at the edge do
  // not pile up.
  Vec2 position = contentStart_ + (data.position - pointerStart_);
  const Vec2 offset = CalculateOffset(position - content->anchoredPosition());
  // The full offset puts the content at the edge, where Clamped leaves it; Elastic then gives a
  // damped part of the overshoot back.
  position = position + offset;
  if (movementType == MovementType::Elastic) {
    const Vec2 viewSize = ViewBounds().size();
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewSize.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewSize.y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (data.button == PointerEventData::InputButton::Left) dragging_ = false;
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  // At rest with the bounds standing unread (the usual frame), what follows returns at one of its
  // first tests whatever the frame's length: those tests, read in place without a call.
  const RectTransform* v = viewport.Get();
  if (!v) v = rest_.ownView;
  // v is only compared here, not dereferenced; AtRest's layout test rules out an outdated ownView.
  if (v && AtRest() && BoundsKeptFor(content.Get(), v) && LinksSurelyStill()) return;
  LateUpdateUnlessStill();
}

void ScrollRect::LateUpdateUnlessStill() {
  RectTransform* c = content.Get();
  if (!c) return;
  const float dt = Time::unscaledDeltaTime();
  // Move divides by dt, so a frame without length stops here.
  if (dt <= 0) return;
  // At rest nothing more is read (prevPosition_ is read only while dragging, and a drag's start sets it).
  if (AtRest() && BoundsStand(c, View())) return;
  Move(c, dt);
}

void ScrollRect::Move(RectTransform* c, float dt) {
  rest_.layout = 0;
  const Vec2 offset = CalculateOffset({});
  // Unrestricted is left out because its offset is zero without the bounds being looked at.
  if (!dragging_ && offset == Vec2{} && velocity_ == Vec2{} && movementType != MovementType::Unrestricted &&
      BoundsStand(c, View()))
    rest_ = {LayoutGeneration(), movementType, horizontal, vertical, viewport.Get() ? nullptr : View()};
  if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
    Vec2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& v = At(velocity_, axis);
      // The spring goes before inertia: an axis past its edge is pulled back, and any other coasts
      // or stops.
      if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
        float speed = v;
        At(position, axis) =
            SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        v = speed;
      } else if (inertia) {
        // The power of dt makes the slowing independent of the frame rate: at 0.135, half a second
        // turns a speed of 1000 into about 367.
        v *= std::pow(decelerationRate, dt);
        // Decay alone only creeps towards zero, which would keep the view from coming to rest.
        if (std::fabs(v) < 1) v = 0;
        At(position, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      const Vec2 clamp = CalculateOffset(position - c->anchoredPosition());
      position = position + clamp;
      // Inertia ends at the edge.
      if (clamp.x != 0) velocity_.x = 0;
      if (clamp.y != 0) velocity_.y = 0;
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia) {
    const Vec2 fresh = (c->anchoredPosition() - prevPosition_) * (1 / dt);
    // The blend evens out jerky drags: a frame of 0.02 s takes a fifth of the fresh speed, one of
    // 0.1 s or more takes all of it.
    velocity_ = Vec2::Lerp(velocity_, fresh, std::min(1.0f, dt * 10));
  }
  prevPosition_ = c->anchoredPosition();
}

}  // namespace engine
