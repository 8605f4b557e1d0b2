/*
 * Sizes and places the children of rows, columns and grids. LateUpdate calls SetLayout, which
 * gathers children through LayoutChildren, works out their rectangles and writes them with
 * PlaceChild. PreferredSize answers the opposite question, how much room the group wants, and
 * PreferredSizeOf asks it of nested groups, so sizes pass from inner groups to outer ones. A group
 * with nothing to place goes idle until the layout generation or its set of active children
 * changes.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

// Later sources override earlier ones: the current rectangle, then an enabled group's wish, then
// the LayoutElement. Negative element values mean unset, and a minimum can only raise the result:
// preferredWidth 50 with minWidth 80 gives 80.
Vec2 PreferredSizeOf(const RectTransform& rt) {
  const Rect r = rt.rect();
  Vec2 size{r.width, r.height};
  if (auto* group = rt.GetComponent<LayoutGroup>(); group && group->enabled()) size = group->PreferredSize();
  if (auto* le = rt.GetComponent<LayoutElement>(); le && le->enabled()) {
    if (le->preferredWidth >= 0) size.x = le->preferredWidth;
    if (le->preferredHeight >= 0) size.y = le->preferredHeight;
    if (le->minWidth >= 0) size.x = std::max(size.x, le->minWidth);
    if (le->minHeight >= 0) size.y = std::max(size.y, le->minHeight);
  }
  return size;
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (const auto& child : gameObject().children()) {
    if (!child || !child->IsAlive() || !child->activeSelf()) continue;
    auto* rt = child->GetComponent<RectTransform>();
    if (!rt) continue;
    if (auto* le = child->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

// A child with ignoreLayout still counts here although LayoutChildren leaves it out, so a group
// holding one does not go idle.
bool LayoutGroup::NoChildTakesPart() const {
  for (const auto& child : gameObject().children())
    if (child && child->IsAlive() && child->activeSelf() && child->GetComponent<RectTransform>()) return false;
  return true;
}

namespace {
// Bit i: child i is there and active. Only groups of up to 64 children are kept idle.
constexpr std::size_t kMaxIdleChildren = 64;
std::uint64_t ActiveMask(const std::vector<std::unique_ptr<GameObject>>& children) {
  std::uint64_t mask = 0;
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children[i] && children[i]->activeSelf()) mask |= std::uint64_t{1} << i;
  return mask;
}
}  // namespace

void LayoutGroup::LateUpdate() {
  const auto& children = gameObject().children();
  if (idleAt_ == LayoutGeneration()) {
    if (idleActivity_ == ActivityGeneration()) return;
    // The count is compared first because a recorded count is at most 64: a longer list never
    // reaches ActiveMask, where shifting by 64 or more would be undefined.
    if (idleCount_ == children.size() && ActiveMask(children) == idleActive_) {
      // Something else's activity moved the counter. Noting the new value lets the next frame
      // leave at the cheaper test above.
      idleActivity_ = ActivityGeneration();
      return;
    }
  }
  // Zero stands for "not idle", which relies on LayoutGeneration() not being 0.
  idleAt_ = 0;
  SetLayout();
  if (children.size() > kMaxIdleChildren || !NoChildTakesPart()) return;
  idleActive_ = ActiveMask(children);
  idleCount_ = children.size();
  idleAt_ = LayoutGeneration();
  idleActivity_ = ActivityGeneration();
}

Vec2 LayoutGroup::AlignmentFraction() const {
  // Reads the value as row * 3 + column. A value of 5 gives {1, 0.5}: all spare width goes to the
  // left of the content and half the spare height above it.
  const int a = static_cast<int>(childAlignment);
  return {static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f};
}

// Here x and y run right and down from the group's top left corner, while anchored positions run
// upwards, hence the minus sign. With x 10, y 20, size 100 by 40 and a centred pivot, the position
// is (60, -40).
void LayoutGroup::PlaceChild(RectTransform& child, float x, float y, float width, float height) const {
  const Vec2 pivot = child.pivot();
  child.SetAnchors({0, 1}, {0, 1});
  child.SetSizeDelta({width, height});
  child.SetAnchoredPosition({x + width * pivot.x, -(y + height * (1 - pivot.y))});
}

// ---- rows and columns ----

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
  // Axis 0 is x and 1 is y, so the same code serves rows and columns.
  const int main = vertical_ ? 1 : 0, cross = 1 - main;
  Vec2 size{};
  int n = 0;
  for (RectTransform* child : LayoutChildren()) {
    const Vec2 p = PreferredSizeOf(*child);
    At(size, main) += At(p, main);
    At(size, cross) = std::max(At(size, cross), At(p, cross));
    ++n;
  }
  if (n > 1) At(size, main) += spacing * static_cast<float>(n - 1);
  return {size.x + padding.left + padding.right, size.y + padding.top + padding.bottom};
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  std::vector<RectTransform*> children = LayoutChildren();
  // An empty list must not go further: size() - 1 below is unsigned and would wrap.
  if (children.empty()) return;
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  const int main = vertical_ ? 1 : 0, cross = 1 - main;
  const Rect r = self->rect();
  const Vec2 inner{r.width - padding.left - padding.right, r.height - padding.top - padding.bottom};
  const bool controlMain = vertical_ ? childControlHeight : childControlWidth;
  const bool controlCross = vertical_ ? childControlWidth : childControlHeight;
  const bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
  const bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;
  const Vec2 align = AlignmentFraction();

  std::vector<Vec2> sizes;
  float total = spacing * static_cast<float>(children.size() - 1);
  for (RectTransform* child : children) {
    const Rect cr = child->rect();
    const Vec2 preferred = PreferredSizeOf(*child);
    Vec2 s{cr.width, cr.height};
    if (controlMain) At(s, main) = At(preferred, main);
    if (controlCross) At(s, cross) = expandCross ? At(inner, cross) : std::min(At(preferred, cross), At(inner, cross));
    total += At(s, main);
    sizes.push_back(s);
  }
  float extra = At(inner, main) - total;
  float slotExtra = 0;
  if (expandMain && extra > 0) {
    // Spare room is shared equally. With 410 inside, two children of 100 and spacing 10, 200 is
    // left and each slot becomes 200 long. A controlled child fills its slot; otherwise it stays
    // 100 and centring moves it 50 into the slot.
    slotExtra = extra / static_cast<float>(children.size());
    // The slots have used up the spare room, so it must not shift the starting position as well.
    extra = 0;
  }
  const Vec2 origin{padding.left, padding.top};
  // A negative extra means the children overflow; when centred, 40 too much sticks out by 20 at
  // each end.
  float pos = At(origin, main) + extra * At(align, main);
  for (std::size_t i = 0; i < children.size(); ++i) {
    Vec2 s = sizes[i];
    const float slot = At(s, main) + slotExtra;
    if (controlMain) At(s, main) = slot;
    Vec2 at{};
    At(at, main) = pos + (slot - At(s, main)) * At(align, main);
    At(at, cross) = At(origin, cross) + (At(inner, cross) - At(s, cross)) * At(align, cross);
    PlaceChild(*children[i], at.x, at.y, s.x, s.y);
    pos += slot + spacing;
  }
}

// ---- grid ----

std::pair<int, int> GridLayoutGroup::Cells(int n) const {
  n = std::max(n, 1);
  const int count = std::max(constraintCount, 1);
  auto fit = [](float space, float cell, float gap) {
    // n cells need n * cell + (n - 1) * gap, so one gap is added to the space before dividing: 320
    // wide with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small addition keeps rounding
    // from losing a cell on an exact fit, and at least one cell is returned however small the
    // space.
    return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
  };
  int cols = 1, rows = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cols = count;
    // Division rounded up: 7 children in 3 columns need 3 rows.
    rows = (n + cols - 1) / cols;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = count;
    cols = (n + rows - 1) / rows;
  } else {
    const auto* rt = GetComponent<RectTransform>();
    const Rect r = rt ? rt->rect() : Rect{};
    if (startAxis == Axis::Horizontal) {
      cols = fit(r.width - padding.left - padding.right, cellSize.x, spacing.x);
      rows = (n + cols - 1) / cols;
    } else {
      rows = fit(r.height - padding.top - padding.bottom, cellSize.y, spacing.y);
      cols = (n + rows - 1) / rows;
    }
  }
  return {cols, rows};
}

Vec2 GridLayoutGroup::PreferredSize() const {
  const int n = static_cast<int>(LayoutChildren().size());
  auto [cols, rows] = Cells(n);
  // Cells answers for at least one child, so an empty grid is reset here and asks only for its
  // padding.
  if (n == 0) cols = rows = 0;
  auto span = [](int cells, float cell, float gap) { return cells > 0 ? cells * cell + (cells - 1) * gap : 0.0f; };
  return {span(cols, cellSize.x, spacing.x) + padding.left + padding.right,
          span(rows, cellSize.y, spacing.y) + padding.top + padding.bottom};
}

void GridLayoutGroup::SetLayout() {
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  const std::vector<RectTransform*> children = LayoutChildren();
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  auto [cols, rows] = Cells(n);
  // Only the cells in use count for alignment.
  int usedCols = cols, usedRows = rows;
  if (startAxis == Axis::Horizontal) {
    usedCols = std::clamp(cols, 1, n);
    // With 4 fixed rows and 2 children, cols is 1 and only 2 rows are used, so those two are
    // aligned as a block rather than with two empty rows below.
    usedRows = std::clamp(rows, 1, (n + cols - 1) / cols);
  } else {
    usedRows = std::clamp(rows, 1, n);
    usedCols = std::clamp(cols, 1, (n + rows - 1) / rows);
  }
  const Rect r = self->rect();
  const Vec2 inner{r.width - padding.left - padding.right, r.height - padding.top - padding.bottom};
  const Vec2 needed{usedCols * cellSize.x + (usedCols - 1) * spacing.x,
                    usedRows * cellSize.y + (usedRows - 1) * spacing.y};
  const Vec2 align = AlignmentFraction();
  const float startX = padding.left + (inner.x - needed.x) * align.x;
  const float startY = padding.top + (inner.y - needed.y) * align.y;
  const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    int col = startAxis == Axis::Horizontal ? i % cols : i / rows;
    int row = startAxis == Axis::Horizontal ? i / cols : i % rows;
    // Mirrored within the used cells only: with 3 in use, column 0 becomes 2.
    if (fromRight) col = usedCols - 1 - col;
    if (fromBottom) row = usedRows - 1 - row;
    PlaceChild(*children[static_cast<std::size_t>(i)], startX + col * (cellSize.x + spacing.x),
               startY + row * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
  }
}

}  // namespace engine
