#pragma once
// Keeps the canvas's reference resolution in proportion to tall phones and to landscape screens,
// re-checking the screen size every second.
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/ui/canvas.h"

class CanvasReferenceScaler : public engine::Component {
 public:
  engine::CanvasScaler* _cs = nullptr;
  engine::Vec2 _initialRefRes{};
  int _displayWidth = 0, _displayHeight = 0;  // the screen size last seen

  // The rule for a screen of this size, applied to the scaler.
  void Apply(int width, int height);

 protected:
  void Start() override;

 private:
  engine::Routine C_WatchScreen();
};
