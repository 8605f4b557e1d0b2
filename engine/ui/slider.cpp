#include "engine/ui/slider.h"

#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine {

float Slider::Clamp(float v) const {
  if (std::isnan(v)) v = min_;
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  return whole_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
  v = Clamp(v);
  if (v == value_) return;
  value_ = v;
  if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const { return max_ == min_ ? 0.0f : mathf::InverseLerp(min_, max_, value_); }

void Slider::SetNormalizedValue(float t) { SetValue(mathf::Lerp(min_, max_, t)); }

void Slider::SetMinValue(float v) {
  min_ = v;
  SetValue(value_);
}

void Slider::SetMaxValue(float v) {
  max_ = v;
  SetValue(value_);
}

void Slider::SetWholeNumbers(bool on) {
  whole_ = on;
  SetValue(value_);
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
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
  SetNormalizedValue(mathf::Clamp01(t));
}

void Slider::OnPointerDown(PointerEventData& data) { SetFromPointer(data.position); }
void Slider::OnDrag(PointerEventData& data) { SetFromPointer(data.position); }

}  // namespace engine
