#pragma once
// Frame time of the running engine. The frame driver sets the frame length.
#include <cstdint>

namespace engine {

struct TimeState {
  double time = 0;               // scaled seconds since start
  double unscaledTime = 0;       // unscaled seconds since start
  double deltaTime = 0;          // scaled length of this frame
  double unscaledDeltaTime = 0;  // unscaled length of this frame
  double timeScale = 1;
  std::int64_t frameCount = 0;
  int targetFrameRate = -1;
};

// Static reads of the current engine's time, as game code expects them.
struct Time {
  static double time();
  static double unscaledTime();
  static double realtimeSinceStartup() { return unscaledTime(); }
  static float deltaTime();
  static float unscaledDeltaTime();
  static double timeScale();
  static void SetTimeScale(double scale);
  static std::int64_t frameCount();
};

}  // namespace engine
