/*
 * Fits a shop group's height to the children that are switched on. Awake records the laid-out
 * heights, and AdjustHeight works from those records each time, so repeated calls do not add up.
 */
#include "shop/shop_popup_group_size_adjustment.h"

#include "engine/ui/rect_transform.h"

namespace {

float Height(const engine::Ref<engine::RectTransform>& rect) { return rect ? rect->sizeDelta().y : 0; }

void SetHeight(const engine::Ref<engine::RectTransform>& rect, float height) {
  if (rect) rect->SetSizeDelta({rect->sizeDelta().x, height});
}

}  // namespace

void ShopPopupGroupSizeAdjustment::Awake() {
  defaultGroupHeight = Height(selfRect);
  defaultContentHeight = Height(groupContentRect);
  defaultTitleHeight = Height(groupTitleRect);
  // Keys are positions in allChildInContent, so the list must not be shortened or reordered after
  // this.
  for (int i = 0; i < static_cast<int>(allChildInContent.size()); ++i) childHeightDataDict[i] = Height(allChildInContent[i]);
}

void ShopPopupGroupSizeAdjustment::ResetToDefault() {
  SetHeight(selfRect, defaultGroupHeight);
  SetHeight(groupContentRect, defaultContentHeight);
  SetHeight(groupTitleRect, defaultTitleHeight);
}

float ShopPopupGroupSizeAdjustment::GetCurrentContentHeight() const {
  float height = defaultContentHeight;
  for (const auto& [index, childHeight] : childHeightDataDict) {
    const auto& child = allChildInContent[static_cast<std::size_t>(index)];
    // activeSelf looks at the child's own switch, so a hidden parent does not make every child
    // count as hidden.
    if (child && !child->gameObject().activeSelf()) height -= childHeight;
  }
  return height;
}

// With a content of 600, a title of 80 and one hidden child of 150, the content becomes 450 and
// the group 530.
void ShopPopupGroupSizeAdjustment::AdjustHeight() {
  ResetToDefault();
  const float content = GetCurrentContentHeight();
  SetHeight(groupContentRect, content);
  SetHeight(selfRect, content + defaultTitleHeight);
}
