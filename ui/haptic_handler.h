#pragma once
// Vibration feedback that designers attach to a scene object: on creation, and on a click of the
// object's button, or of its tap area when it has no button. What plays per trigger is scene
// data; a designed pattern wins over a preset.
#include <map>
#include <string>

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "ui/input_handler.h"
#include "ui/game_haptic_manager.h"

enum class EVENT_PLAY { AWAKE = 0, CLICKED = 1, ENABLED = 2 };

enum class HAPTIC_PATTERN {
  Dice = 0,
  Drums = 1,
  GameOver = 2,
  HeatBeats = 3,
  Laser = 4,
  PowerOff = 5,
  Reload = 6,
  Teleport = 7,
  Carillon = 8,
  None = 9,
};

class HapticHandler : public engine::Component {
 public:
  std::map<EVENT_PLAY, HapticPreset> m_hapticData;
  std::map<EVENT_PLAY, HAPTIC_PATTERN> m_hapticPatternData;
  engine::Ref<engine::Button> button;

  void PlayHaptic(EVENT_PLAY trigger);
  // One of the preset names ("Selection" ... "SoftImpact"); any other name plays nothing.
  void Play(const std::string& presetName);

  // Called from scene events (button clicks, animation events).
  void PlaySelection() { PlayPreset(HapticPreset::Selection); }
  void PlaySuccess() { PlayPreset(HapticPreset::Success); }
  void PlayWarning() { PlayPreset(HapticPreset::Warning); }
  void PlayFailure() { PlayPreset(HapticPreset::Failure); }
  void PlayLightImpact() { PlayPreset(HapticPreset::LightImpact); }
  void PlayMediumImpact() { PlayPreset(HapticPreset::MediumImpact); }
  void PlayHeavyImpact() { PlayPreset(HapticPreset::HeavyImpact); }
  void PlayRigidImpact() { PlayPreset(HapticPreset::RigidImpact); }
  void PlaySoftImpact() { PlayPreset(HapticPreset::SoftImpact); }
  void PlayDice() { PlayPattern(HAPTIC_PATTERN::Dice); }
  void PlayDrums() { PlayPattern(HAPTIC_PATTERN::Drums); }
  void PlayGameOver() { PlayPattern(HAPTIC_PATTERN::GameOver); }
  void PlayHeatBeats() { PlayPattern(HAPTIC_PATTERN::HeatBeats); }
  void PlayLaser() { PlayPattern(HAPTIC_PATTERN::Laser); }
  void PlayPowerOff() { PlayPattern(HAPTIC_PATTERN::PowerOff); }
  void PlayReload() { PlayPattern(HAPTIC_PATTERN::Reload); }
  void PlayTeleport() { PlayPattern(HAPTIC_PATTERN::Teleport); }
  void PlayCarillon() { PlayPattern(HAPTIC_PATTERN::Carillon); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static void PlayPreset(HapticPreset preset);
  static void PlayPattern(HAPTIC_PATTERN pattern);
  engine::ListenerId clickListener_ = 0;
  engine::Ref<InputHandler> input_;
};
