/*
 * Derives a rectangle from its parent's rectangle, its anchors, pivot and size delta, and keeps
 * the anchored position in step with the local position in the Transform. Rectangles and anchor
 * references are kept until the layout generation moves on. Setters that change the geometry first
 * sync the whole subtree, so direct Transform moves are read against the old references; they then
 * announce the change, write the fields and re-place what depends on them.
 */
#include "engine/ui/rect_transform.h"

#include "engine/ui/canvas.h"

namespace engine {

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

RectTransform* RectTransform::parentRect() const {
  GameObject* parent = gameObject().parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRect() const {
  if (RectTransform* p = parentRect()) return p->rect();
  return {};
}

// The parent is looked up once per level of the chain up to the root canvas.
Rect RectTransform::rect() const {
  if (rectAt_ == LayoutGeneration()) return rect_;
  rect_ = ComputeRect();
  rectAt_ = LayoutGeneration();
  return rect_;
}

// On each axis the size is the anchored share of the parent plus the size delta. With a parent 800
// wide, anchors 0.25 and 0.75 and a size delta of 20, the width is 800 * 0.5 + 20 = 420; a pivot
// of 0.5 puts x at -210. With neither a parent rectangle nor a canvas, the size delta alone is the
// size.
Rect RectTransform::ComputeRect() const {
  const RectTransform* parent = parentRect();
  if (!parent)
    if (Canvas* canvas = GetComponent<Canvas>()) {
      // A root canvas covers the screen.
      const Vec2 size = canvas->size();
      return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    }
  const Rect p = parent ? parent->rect() : Rect{};
  const float w = p.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  const float h = p.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  return {-pivot_.x * w, -pivot_.y * h, w, h};
}

// Kept like rect(): a flying widget is placed every frame against a parent that has not moved.
Vec2 RectTransform::ComputeAnchorReference() const {
  // The reference lies between the two anchors at the pivot's fraction. For a parent with x -400
  // and width 800, anchors 0 and 1 and a pivot of 0.25 give -400 + 800 * 0.25 = -200.
  const RectTransform* parent = parentRect();
  if (!parent && GetComponent<Canvas>()) {
    anchorReference_ = {};
  } else {
    const Rect p = parent ? parent->rect() : Rect{};
    anchorReference_ = {p.x + p.width * Lerp(anchorMin_.x, anchorMax_.x, pivot_.x),
                        p.y + p.height * Lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
  }
  anchorAt_ = LayoutGeneration();
  return anchorReference_;
}

void RectTransform::SyncFromTransform() const {
  const Vec3 local = transform().localPosition();
  const Vec2 now{local.x, local.y};
  // A local position that differs from the last one written means the Transform was moved
  // directly, so the anchored position is worked out afresh. The first call does this even when
  // both are zero.
  if (synced_ && now == placed_) return;
  anchoredPosition_ = now - AnchorReference();
  placed_ = now;
  synced_ = true;
}

void RectTransform::SyncTree() const {
  SyncFromTransform();
  for (const auto& child : gameObject().children())
    if (child)
      if (auto* rt = child->GetComponent<RectTransform>()) rt->SyncTree();
}

void RectTransform::PlaceChildren() {
  for (const auto& child : gameObject().children())
    if (child)
      if (auto* rt = child->GetComponent<RectTransform>()) {
        // Each child keeps its anchored position and gets a new local one. The walk goes deeper
        // because a child with stretched anchors changes size along with its parent, which moves
        // the references below it.
        rt->Place();
        rt->PlaceChildren();
      }
}

Vec2 RectTransform::anchoredPosition() const {
  SyncFromTransform();
  return anchoredPosition_;
}

void RectTransform::SetSizeDelta(Vec2 s) {
  SyncTree();
  // Must come before the children are placed, or they would reuse references kept for the old
  // size. This object needs no placing itself, since its own reference doesn't depend on its size
  // delta.
  if (s != sizeDelta_) LayoutChanged();
  sizeDelta_ = s;
  PlaceChildren();
}

void RectTransform::SetAnchorMin(Vec2 a) { SetAnchors(a, anchorMax_); }
void RectTransform::SetAnchorMax(Vec2 a) { SetAnchors(anchorMin_, a); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  SyncTree();
  LayoutChanged();
  anchorMin_ = min;
  anchorMax_ = max;
  Place();
  PlaceChildren();
}

// The anchored position stays as it is, so the rectangle shifts around its pivot point.
void RectTransform::SetPivot(Vec2 p) {
  SyncTree();
  LayoutChanged();
  pivot_ = p;
  Place();
  PlaceChildren();
}

Vec2 RectTransform::offsetMin() const {
  const Vec2 a = anchoredPosition();
  return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}

Vec2 RectTransform::offsetMax() const {
  const Vec2 a = anchoredPosition();
  return {a.x + sizeDelta_.x * (1 - pivot_.x), a.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vec2 v) {
  SyncTree();
  const Vec2 offset = v - offsetMin();
  LayoutChanged();
  sizeDelta_ = sizeDelta_ - offset;
  anchoredPosition_ = anchoredPosition_ + Vec2{offset.x * (1 - pivot_.x), offset.y * (1 - pivot_.y)};
  Place();
  PlaceChildren();
}

// The mirror case: the growth is shared out by the pivot itself, so the lower-left corner stays
// put.
void RectTransform::SetOffsetMax(Vec2 v) {
  SyncTree();
  const Vec2 offset = v - offsetMax();
  LayoutChanged();
  sizeDelta_ = sizeDelta_ + offset;
  anchoredPosition_ = anchoredPosition_ + Vec2{offset.x * pivot_.x, offset.y * pivot_.y};
  Place();
  PlaceChildren();
}

void RectTransform::Stretch() {
  SyncTree();
  LayoutChanged();
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {0, 0};
  anchoredPosition_ = {0, 0};
  Place();
  PlaceChildren();
}

void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
  const Rect p = ParentRect();
  Vec2 s = sizeDelta_;
  // Solves the width formula of ComputeRect for the size delta: 300 wide in a parent of 800 with
  // anchors 0 and 1 needs 300 - 800 = -500.
  if (horizontal) s.x = size - p.width * (anchorMax_.x - anchorMin_.x);
  else s.y = size - p.height * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(s);
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  SyncFromTransform();
  const Rect r = rect();
  const Transform& t = transform();
  return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
          t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
}

Rect RectTransform::WorldRect() const {
  const auto c = GetWorldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  // Takes the extremes of all four corners, since under rotation any of them can be the leftmost
  // or lowest.
  for (const Vec3& v : c) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

RectTransform& RectOf(GameObject& go) {
  if (auto* rt = go.GetComponent<RectTransform>()) return *rt;
  return *go.AddComponent<RectTransform>();
}

}  // namespace engine
