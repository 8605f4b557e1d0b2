/*
 * Adds up the degrees swept each frame in one running total and derives the arrow's angle from it,
 * so the drawn arrow and the prediction of SecondsUntil rest on the same number.
 */
#include "fights/timing_bar_swing.h"

#include <cmath>

#include "engine/time.h"

double TimingBarSwing::AngleAt(double travel) {
  const double period = 4 * kAmplitude;
  // fmod keeps the sign of its dividend, so the second one lifts a negative travel into 0 to 180:
  // -30 becomes 150, which the last branch returns as -30 degrees.
  const double s = std::fmod(std::fmod(travel, period) + period, period);
  if (s < kAmplitude) return s;
  if (s < 3 * kAmplitude) return 2 * kAmplitude - s;
  return s - period;
}

double TimingBarSwing::Rate() const {
  const engine::Animator* animator = bar.Get();
  if (!animator) return 0;
  // The bar's "Speed" parameter multiplies the clip's speed, as the swing state is set up.
  static const int kSpeed = engine::Animator::StringToHash("Speed");
  const double parameter = animator->HasParameter(kSpeed) ? animator->GetFloat(kSpeed) : 1.0;
  return kDegreesPerSecond * animator->speed * parameter;
}

bool TimingBarSwing::Running() const {
  const engine::Animator* animator = bar.Get();
  return animator && animator->enabled() && animator->gameObject().activeInHierarchy();
}

double TimingBarSwing::SecondsUntil(double angle) const {
  const engine::Animator* animator = bar.Get();
  if (!animator || std::fabs(angle) > kAmplitude) return -1;
  const double rate = Rate();
  if (rate <= 0) return -1;
  const double period = 4 * kAmplitude;
  const double s = std::fmod(std::fmod(travel_, period) + period, period);
  double best = -1;
  // An angle is passed twice a period, once rising and once falling: 30 at travel 30 and 60, -30
  // at 150 and 120. From travel 40, 30 degrees is next met at 60.
  for (double target : {angle >= 0 ? angle : period + angle, 2 * kAmplitude - angle}) {
    const double ahead = std::fmod(target - s + period, period);
    if (best < 0 || ahead < best) best = ahead;
  }
  return best / rate;
}

void TimingBarSwing::Update() {
  if (!Running()) return;
  travel_ += Rate() * engine::Time::deltaTime();
  if (engine::GameObject* a = arrow.Get()) a->transform().SetLocalEulerAngles({0, 0, static_cast<float>(AngleAt(travel_))});
}
