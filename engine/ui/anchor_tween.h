#pragma once
// The anchored move's tween type: made by DOAnchorPos, and stepped inline by the tween list.
#include "engine/tween.h"
#include "engine/ui/rect_transform.h"

namespace engine::detail {

struct AnchorGet {
  RectTransform* t;
  Vec2 operator()() const { return t->anchoredPosition(); }
};
struct AnchorSet {
  RectTransform* t;
  void operator()(Vec2 v) const { t->SetAnchoredPosition(v); }
};
using AnchorTween = PropertyTween<Vec2, AnchorGet, AnchorSet>;

}  // namespace engine::detail
