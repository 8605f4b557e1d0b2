#pragma once
// A shop group that shrinks to its visible children: it records its own, its title's, its
// content's and each listed child's height when created, and takes off the heights of the
// children that are switched off.
#include <map>
#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"

namespace engine {
class RectTransform;
}  // namespace engine

class ShopPopupGroupSizeAdjustment : public engine::Component {
 public:
  // Set with the layout.
  engine::Ref<engine::RectTransform> selfRect, groupTitleRect, groupContentRect;
  std::vector<engine::Ref<engine::RectTransform>> allChildInContent;

  void AdjustHeight();
  void ResetToDefault();
  float GetCurrentContentHeight() const;

 protected:
  void Awake() override;

 private:
  float defaultGroupHeight = 0, defaultContentHeight = 0, defaultTitleHeight = 0;
  std::map<int, float> childHeightDataDict;
};
