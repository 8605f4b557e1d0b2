#pragma once
// The timing bar's swing, in place of its animation clip: while the bar's animator runs, the
// arrow sweeps to and fro between -45 and 45 degrees about z, 180 degrees a second at speed 1
// (the animator's speed times its "Speed" parameter), starting at the centre.
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/ref.h"

class TimingBarSwing : public engine::Component {
 public:
  static constexpr double kAmplitude = 45;
  static constexpr double kDegreesPerSecond = 180;

  engine::Ref<engine::Animator> bar;
  engine::Ref<engine::GameObject> arrow;

  // The signed angle of a point of the sweep (degrees travelled from the start).
  static double AngleAt(double travel);
  // Seconds of bar time until the arrow next stands at `angle` (-45 to 45); < 0 when never.
  double SecondsUntil(double angle) const;
  double travel() const { return travel_; }
  bool Running() const;

 protected:
  void Update() override;

 private:
  double Rate() const;
  double travel_ = 0;
};
