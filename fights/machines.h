#pragma once
// One machine of the machine scene: the punch machine shows its score on four digit reels, the
// hammer machine also fills a gauge. Its hit animation ends with `OnAnimationDone`.
#include <array>
#include <functional>
#include <string>

#include "engine/animation_clip.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/renderer.h"

#include "fights/machines_punch_score.h"

enum class MachineStatus { Idle = 0, Hitted = 1 };

class Machines : public engine::Component, public engine::AnimationEventListener {
 public:
  static constexpr const char* kGaugeFill = "Vector1_F2E00155";

  struct PunchMachineData {
    std::array<engine::Ref<MachinesPunchScore>, 4> numbers;  // tens, units, tenths, hundredths
  };
  struct HammerMachineData {
    engine::Ref<engine::GameObject> scoreLevel;  // the gauge; none on the punch machine
    engine::Ref<engine::GameObject> fx;
  };

  PunchMachineData punch;
  HammerMachineData hammer;
  engine::Ref<engine::GameObject> dot;
  engine::Ref<engine::GameObject> bestScore;  // the new-best marker
  engine::Ref<engine::GameObject> VFXHit;
  engine::Ref<engine::Animator> animator;
  // Raised when the hit animation ends (the scene treats it as "MachineComplete").
  std::function<void()> onHitAnimationDone;

  // The four reel digits of a score: its text with up to seven significant digits, cut (not
  // rounded) to two integer and two fraction digits; 7.5 -> 0 7 5 0, 12.345 -> 1 2 3 4.
  static std::array<int, 4> ReelDigits(float score);
  // The digits read as one integer in hundredths (0 7 5 0 -> 750).
  static int DigitsValue(const std::array<int, 4>& digits);

  MachineStatus status() const { return status_; }
  void SetStatus(MachineStatus status);
  // Hides the marker dot, the reels and the hit effect; a gauge is drawn empty (fill 1).
  void Reset();
  // The gauge's material (taken at reset), none without a gauge.
  engine::Material* GaugeMaterial() const { return gauge_.get(); }
  // Tweens the gauge from empty to its share of the cap over 2 s.
  void ScoreLevel(float score, float maxScore);
  // Writes the score on the reels and spins them; `onAnimationDone` when the tens reel stops
  // (at once on a machine without reels).
  void UpdateScore(float score, std::function<void()> onAnimationDone);
  // The four middle digits joined ("0750").
  std::string GetBestScore() const;
  void ShowBestScore(bool show);
  void OnAnimationDone();
  void OnAnimationEvent(const engine::AnimationEvent& e) override;

 protected:
  void Start() override;

 private:
  MachineStatus status_ = MachineStatus::Idle;
  engine::MaterialPtr gauge_;
};
