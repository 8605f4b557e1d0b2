#pragma once
// The tap-hand overlay the tutorial places over its target: appears, idles, disappears.
#include <functional>

#include "engine/animation.h"
#include "engine/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

class TapTutorial : public engine::Component {
 public:
  static constexpr const char* kAppear = "tut2_appear";
  static constexpr const char* kIdle = "tut2_idle";
  static constexpr const char* kDisappear = "tut2_disappear";

  engine::Ref<engine::RectTransform> Content;
  engine::Ref<engine::GameObject> Tutorial;  // its transform is the parent of copied targets
  engine::Ref<engine::GameObject> Fade;
  engine::Ref<engine::RectTransform> Box;
  engine::Ref<engine::Text> Conversion;
  engine::Ref<engine::GameObject> Cursor;
  engine::Ref<engine::GameObject> Ring;

  // Plays the appear clip, then (after its length, while this overlay is active) the idle clip
  // and `finish`.
  void PlayAppearAnim(std::function<void()> finish = nullptr);
  void PlayTapIdleAnim();
  // Runs `before` at once, plays the disappear clip and runs `finish` after its length.
  void PlayDisappearAnim(std::function<void()> before = nullptr, std::function<void()> finish = nullptr);

  void SetAnimation(engine::Animation* player) { animationTapTouch = player; }

 private:
  // Makes the named clip the player's clip and plays it; its length, 0 without it.
  float PlayClip(const char* name);
  engine::Ref<engine::Animation> animationTapTouch;
};
