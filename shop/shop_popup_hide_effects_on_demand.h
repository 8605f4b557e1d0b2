#pragma once
// Switches a shop item's effects (objects and clip players) on and off.
#include <vector>

#include "engine/animation.h"
#include "engine/game_object.h"
#include "engine/ref.h"

namespace engine {
class RectTransform;
}  // namespace engine

class ShopPopupHideEffectsOnDemand : public engine::Component {
 public:
  // Set with the layout.
  engine::Ref<engine::RectTransform> itemRect;
  std::vector<engine::Ref<engine::GameObject>> allEffectObjects;
  std::vector<engine::Ref<engine::Animation>> animationEffectComponents;

  engine::RectTransform* ItemRect() const { return itemRect.Get(); }
  void ToggleEffectObject(bool isActive) {
    for (const auto& clip : animationEffectComponents)
      if (clip) clip->SetEnabled(isActive);
    for (const auto& effect : allEffectObjects)
      if (effect) effect->SetActive(isActive);
  }
};
