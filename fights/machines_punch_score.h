#pragma once
// One digit reel of the punch machine's display: three digit texts (top, middle, bottom; the
// middle one is the reel's value) and a scrolling background shown while the reel spins.
#include <array>
#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class MachinesPunchScore : public engine::Component {
 public:
  static constexpr float kSpinSeconds = 2.0f;
  static constexpr float kScrollPerSecond = 2.5f;
  static constexpr float kSlideUnits = 80.0f;
  static constexpr float kSlideSeconds = 0.2f;

  engine::Ref<engine::RawImage> background;
  std::array<engine::Ref<engine::Text>, 3> texts;  // top, middle, bottom

  // Shows the reel, writes `number` in the middle with two random other digits (0 to 8) around
  // it, and spins it for 2 s; `onAnimationDone` when it stops.
  void SetData(int number, std::function<void()> onAnimationDone);
  // Scrolls the background for `time` seconds of game time, then slides the digits in.
  void Spin(float time, std::function<void()> onStop);
  // The middle digit.
  std::string GetText() const;
  bool Spinning() const { return IsRoutineRunning(spin_); }

 protected:
  void Start() override;

 private:
  engine::Routine C_Spin(float time, std::function<void()> onStop);
  void ShowDigits(bool show);

  engine::RoutineId spin_{};
};
