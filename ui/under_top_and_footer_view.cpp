/*
 * Lifts the content area's bottom edge to clear the footer and the ad strips.
 */
#include "ui/under_top_and_footer_view.h"

#include "ui/top_and_footer_view.h"

void UnderTopAndFooterView::Awake() {
  if (viewRect) startingOffsetMin = viewRect->offsetMin();
  started_ = true;
}

void UnderTopAndFooterView::AdjustHeight(bool isShowAds) {
  if (!viewRect) return;
  if (!started_) Awake();
  float raise = kFooterHeight;
  if (isShowAds) {
    raise += TopAndFooterView::kBannerHeight;
    if (TopAndFooterView::IsEnableRemoveAdInBottomBanner()) raise += TopAndFooterView::kRemoveAdOfferHeight;
  }
  // Adding to the starting offset keeps repeated calls from stacking; banner plus offer gives 142
  // + 168 + 67 = 377.
  viewRect->SetOffsetMin({startingOffsetMin.x, startingOffsetMin.y + raise});
}
