#pragma once
// The not-enough-diamonds bubble: rises and fades in over its duration at the pressed button,
// then hides. A second showing restarts it from the start.
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/tween.h"

namespace engine {
class Image;
class Text;
class Graphic;
}  // namespace engine

class ShopPopupCoinAlert : public engine::Component {
 public:
  static constexpr float NOT_VISIBLE = 0;
  static constexpr float VISIBLE = 1;

  // Set with the layout.
  engine::Ref<engine::GameObject> view;
  engine::Ref<engine::Image> background, exclamationMark;
  engine::Ref<engine::Text> message;
  float localOffsetY = 60;
  float animDuration = 1;

  void ShowAlert();
  static engine::Color SetAlpha(float alphaValue, engine::Color target) {
    target.a = alphaValue;
    return target;
  }
  bool IsShowing() const { return sequence_ != nullptr; }

 private:
  std::shared_ptr<engine::Sequence> sequence_;
};
