/*
 * Keeps a value within a range and turns pointer positions into values. Changes end in Apply,
 * which stores and notifies only on a real difference: Set clamps a new value first, and Reclamp
 * does the same to the current one after a range or rounding change. A pointer position becomes a
 * fraction of the rectangle and then takes the same path.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine {

float Slider::Clamp(float v) const {
  // NaN compares false with both bounds and would pass through the clamp unchanged.
  if (std::isnan(v)) v = min_;
  // The range may run backwards, but std::clamp needs its lower bound first.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  return whole_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
  // While the range stands the value clamps to itself, so the same value again changes nothing
  // (bars that follow a value set it every frame); a range change clamps it in Reclamp.
  if (v == value_) return;
  Apply(Clamp(v), notify);
}

void Slider::Apply(float clamped, bool notify) {
  if (clamped == value_) return;
  value_ = clamped;
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::Reclamp() { Apply(Clamp(value_), true); }

float Slider::normalizedValue() const { return max_ == min_ ? 0.0f : mathf::InverseLerp(min_, max_, value_); }

void Slider::SetNormalizedValue(float t) { SetValue(mathf::Lerp(min_, max_, t)); }

void Slider::SetMinValue(float v) {
  min_ = v;
  Reclamp();
}

void Slider::SetMaxValue(float v) {
  max_ = v;
  Reclamp();
}

void Slider::SetWholeNumbers(bool on) {
  whole_ = on;
  Reclamp();
}

void Slider::SetFromPointer(Vec2 position) {
  if (!IsActive() || !IsInteractable()) return;
  const auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  const Rect r = rt->WorldRect();
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const float size = horizontal ? r.width : r.height;
  if (size <= 0) return;
  float t = horizontal ? (position.x - r.x) / size : (position.y - r.y) / size;
  // These directions count from the far end: 50 from the left of a width of 200 gives 0.25, then
  // 0.75.
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
  SetNormalizedValue(mathf::Clamp01(t));
}

void Slider::OnPointerDown(PointerEventData& data) { SetFromPointer(data.position); }
void Slider::OnDrag(PointerEventData& data) { SetFromPointer(data.position); }

}  // namespace engine
