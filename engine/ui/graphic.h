#pragma once
// The base of everything a canvas would draw: a colour and whether it catches pointer input.
#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  // Kept for the code that fades graphics; the alpha lands in the colour at once.
  void CrossFadeAlpha(float alpha, float /*duration*/, bool /*ignoreTimeScale*/) { color.a = alpha; }
};

}  // namespace engine
