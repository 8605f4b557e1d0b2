#pragma once
// Immediate layout: sizes fitted bottom-up, then groups placed top-down.
#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Resizes its own rectangle to what its layout group (or children) prefer.
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void Fit();

 protected:
  void LateUpdate() override { Fit(); }
};

class LayoutRebuilder {
 public:
  // Lays out the rectangle and everything under it now, active parts only.
  static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace engine
