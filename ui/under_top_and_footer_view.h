#pragma once
// The content area between the top bar and the footer, where the tab popups open: its lower
// edge moves up by the footer, the banner and the remove-ads offer.
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/ui/rect_transform.h"

class UnderTopAndFooterView : public engine::Component {
 public:
  static constexpr float kFooterHeight = 142;

  engine::Ref<engine::RectTransform> viewRect;
  engine::Vec2 StartingOffsetMin() const { return startingOffsetMin; }

  void AdjustHeight(bool isShowAds);

 protected:
  void Awake() override;

 private:
  engine::Vec2 startingOffsetMin{};
  bool started_ = false;
};
