#pragma once
// Layout groups place their active children in a row, a column or a grid. Children get
// top-left anchors and their position (and, where the group controls it, their size).
// A group lays out again after every frame's updates; LayoutRebuilder does it at once.
#include <cstdint>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Per-child layout wishes; -1 means no wish.
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Places the children now.
  virtual void SetLayout() = 0;
  // The size the group wants for its children, padding included.
  virtual Vec2 PreferredSize() const = 0;

 protected:
  void LateUpdate() override;
  // Active children with a rectangle that take part in the layout, in sibling order.
  std::vector<RectTransform*> LayoutChildren() const;
  // 0 left/top, 0.5 centre, 1 right/bottom.
  Vec2 AlignmentFraction() const;
  // Puts a child's top-left corner at (x, y) below the group's top-left corner, with that size.
  void PlaceChild(RectTransform& child, float x, float y, float width, float height) const;

 private:
  // Whether no child takes part, each being gone, inactive or without a rectangle.
  bool NoChildTakesPart() const;
  // The last late layout had no child to place, for those reasons alone. While the layout
  // generation stands (it moves on any change of parents, components or sizes) and the children
  // and their active flags are the same, the next one has none either.
  std::uint64_t idleAt_ = 0;
  std::size_t idleCount_ = 0;
  std::uint64_t idleActive_ = 0;  // bit i: child i was there and active
  // The activity generation the children were last found so at: while it stands no active flag
  // or parent changed anywhere, so they need no new look.
  std::uint64_t idleActivity_ = 0;
};

// The base of the row and column groups.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false, childControlHeight = false;
  bool childForceExpandWidth = true, childForceExpandHeight = true;
  bool reverseArrangement = false;

  void SetLayout() override;
  Vec2 PreferredSize() const override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100, 100};
  Vec2 spacing{};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void SetLayout() override;
  Vec2 PreferredSize() const override;

 private:
  // Columns and rows for n children.
  std::pair<int, int> Cells(int n) const;
};

// What a child asks for: its layout element's preferred size, a nested group's preferred size,
// else its current size.
Vec2 PreferredSizeOf(const RectTransform& rt);

}  // namespace engine
