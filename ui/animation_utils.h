#pragma once
// Showing and closing a small object by scaling it from or to half its size while its canvas
// group fades. Both run on game time; with speed 1 the show takes 1.25 s and the close 0.3 s.
#include <functional>

#include "engine/game_object.h"
#include "engine/ui/canvas_group.h"

class AnimationUtils {
 public:
  static inline float multiply = -1;  // not read

  // Switched on at half size and transparent; the scale grows back (after 0.25 / speed s, over
  // 1 / speed s, overshooting) while the alpha rises over 0.35 / speed s. done runs when the scale ends.
  static void ScaleHalfShow(engine::GameObject* go, engine::CanvasGroup* goCanvasGroup, float originScale,
                            float speed, std::function<void()> completeCallback = nullptr);
  // Shrinks to half size over 0.3 / speed s while the alpha falls (after 0.175 / speed s, over
  // 0.125 / speed s); when the fade ends the object goes off, then done runs.
  static void ScaleHalfClose(engine::GameObject* go, engine::CanvasGroup* goCanvasGroup, float originScale,
                             float speed, std::function<void()> completeCallback = nullptr);
};
