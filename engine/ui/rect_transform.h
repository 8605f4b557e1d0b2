#pragma once
// The rectangle of a UI object inside its parent's rectangle (canvas units, y up).
//
// Anchors are fractions of the parent's rectangle; the pivot is a fraction of this rectangle.
// The object's Transform keeps the pivot's position, so transform moves and anchored moves agree;
// changing a parent's size re-places the children from their anchored positions.
#include <array>

#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {

// Where content sits inside a rectangle (texts, layout groups).
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: the lower-left corner
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
  Vec2 size() const { return {width, height}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
  bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
 public:
  Vec2 anchoredPosition() const;
  // Place() writes every field a sync from the transform would have written. Inline: a flying
  // icon is placed every frame.
  void SetAnchoredPosition(Vec2 p) {
    anchoredPosition_ = p;
    Place();
  }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 s);
  Vec2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 a);
  Vec2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 a);
  void SetAnchors(Vec2 min, Vec2 max);
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 p);
  // Lower-left and upper-right corners relative to the anchors.
  Vec2 offsetMin() const;
  void SetOffsetMin(Vec2 v);
  Vec2 offsetMax() const;
  void SetOffsetMax(Vec2 v);
  // Stretches over the whole parent (anchors 0..1, offsets 0).
  void Stretch();
  void SetSizeWithCurrentAnchors(bool horizontal, float size);

  // This rectangle in its own space (the pivot at the origin).
  Rect rect() const;
  float width() const { return rect().width; }
  float height() const { return rect().height; }

  // Lower-left, upper-left, upper-right, lower-right in world (root canvas) space.
  std::array<Vec3, 4> GetWorldCorners() const;
  Rect WorldRect() const;

  // The rectangle of the parent object (or the canvas size for a root canvas).
  Rect ParentRect() const;
  RectTransform* parentRect() const;

 private:
  friend class LayoutRebuilder;
  Rect ComputeRect() const;
  // Where anchoredPosition (0,0) sits in the parent's space, kept like rect().
  Vec2 AnchorReference() const {
    if (anchorAt_ == LayoutGeneration()) return anchorReference_;
    return ComputeAnchorReference();
  }
  Vec2 ComputeAnchorReference() const;
  // Writes the pivot position into the Transform.
  void Place() {
    // The kept reference is read back after a refresh rather than taken as returned: the step of a
    // flight placed inline then adds the two as one pair.
    if (anchorAt_ != LayoutGeneration()) ComputeAnchorReference();
    const Vec2 local = anchorReference_ + anchoredPosition_;
    Transform& t = transform();
    t.SetLocalPosition({local.x, local.y, t.localPosition().z});
    placed_ = local;
    synced_ = true;
  }
  void PlaceChildren();
  void SyncFromTransform() const;
  void SyncTree() const;  // before a change that moves the children's anchor references

  mutable Vec2 anchoredPosition_{};
  mutable Vec2 placed_{};  // the local x, y last written, to notice direct transform moves
  mutable bool synced_ = false;
  mutable Rect rect_{};                  // rect() as of layout generation rectAt_
  mutable std::uint64_t rectAt_ = 0;
  mutable Vec2 anchorReference_{};       // AnchorReference() as of layout generation anchorAt_
  mutable std::uint64_t anchorAt_ = 0;
  Vec2 sizeDelta_{100, 100};
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
};

// The RectTransform of an object, added when it has none.
RectTransform& RectOf(GameObject& go);

}  // namespace engine
