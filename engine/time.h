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

namespace detail {
// The current engine's time (kept beside the current engine): read many times a frame.
inline TimeState* currentTime = nullptr;
[[noreturn]] void NoTime();
}  // namespace detail

// Static reads of the current engine's time, as game code expects them.
struct Time {
  static double time() { return State().time; }
  static double unscaledTime() { return State().unscaledTime; }
  static double realtimeSinceStartup() { return unscaledTime(); }
  static float deltaTime() { return static_cast<float>(State().deltaTime); }
  static float unscaledDeltaTime() { return static_cast<float>(State().unscaledDeltaTime); }
  static double timeScale() { return State().timeScale; }
  static void SetTimeScale(double scale) { State().timeScale = scale < 0 ? 0 : scale; }
  static std::int64_t frameCount() { return State().frameCount; }

 private:
  static TimeState& State() {
    if (!detail::currentTime) detail::NoTime();
    return *detail::currentTime;
  }
};

}  // namespace engine
