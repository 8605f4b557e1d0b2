#pragma once
// Touch and key input as the device reports it; the driver and tests feed it.
#include <vector>

#include "engine/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{};
  Vec2 deltaPosition{};
  TouchPhase phase = TouchPhase::Began;
};

// The desktop pointer: the left button's press and release this frame, whether it is held, the
// pointer position in pixels and the scroll wheel's axis this frame.
struct Mouse {
  bool buttonDown = false;
  bool buttonUp = false;
  bool button = false;
  Vec2 position{};
  float scroll = 0;
};

struct Input {
  Mouse mouse;
  // With multi-touch off only the first finger is reported.
  bool multiTouchEnabled = true;
  std::vector<Touch> touches;
  // The on-screen keyboard is showing (a text field has focus).
  bool keyboardVisible = false;

  int touchCount() const {
    const int n = static_cast<int>(touches.size());
    return multiTouchEnabled ? n : (n > 0 ? 1 : 0);
  }
  const Touch& GetTouch(int index) const { return touches.at(static_cast<std::size_t>(index)); }

  // The back key (Android's back button, Escape on a desktop): true for the frame it was pressed in.
  bool backKeyPressed() const { return backPressed_; }
  void PressBack() { backPressed_ = true; }

  // Called by the engine once a frame has run: key presses last one frame.
  void EndFrame() {
    backPressed_ = false;
    mouse.buttonDown = mouse.buttonUp = false;
    mouse.scroll = 0;
  }

 private:
  bool backPressed_ = false;
};

}  // namespace engine
