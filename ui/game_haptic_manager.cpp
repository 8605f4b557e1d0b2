/*
 * Start arms the countdown and follows the setting, Update runs the countdown down, and a preset
 * that passes both checks restarts it; patterns check the setting alone.
 */
#include "ui/game_haptic_manager.h"

#include "core/game_state.h"
#include "engine/time.h"

// own_ is declared before haptics_, so it already exists when its pointer is taken.
GameHapticManager::GameHapticManager()
    : own_(std::make_unique<sdk::LocalHapticsService>()), haptics_(own_.get()) {}

void GameHapticManager::Start() {
  // Nothing plays in the scene's first moments.
  _playRemaining = m_playCountdown;
  state_.WhenLoaded([this](GameState& state) {
    enabled_ = state.VibrationSetting();
    state_.Listen(state, &GameState::SettingChanged, [this](PlayerSetting setting, bool on) {
      if (setting == PlayerSetting::Vibration) enabled_ = on;
    });
  });
}

void GameHapticManager::OnDestroy() {
  state_.Reset();
  Singleton<GameHapticManager>::OnDestroy();
}

void GameHapticManager::Update() { _playRemaining -= engine::Time::deltaTime(); }

void GameHapticManager::Play(HapticPreset preset) {
  // At 0.33 s, a preset asked for 0.2 s after the last one is dropped, not queued.
  if (!enabled_ || _playRemaining > 0) return;
  haptics_->PlayPreset(preset);
  _playRemaining = m_playCountdown;
}

void GameHapticManager::PlayAHAP(int index) {
  if (!enabled_) return;
  if (index < 0 || index >= static_cast<int>(DemoItems.size())) return;
  haptics_->SetFallbackPreset(HapticPreset::LightImpact);
  haptics_->PlayPattern(DemoItems[static_cast<std::size_t>(index)].HapticClip);
}
