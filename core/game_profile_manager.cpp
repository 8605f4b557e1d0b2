/*
 * Update keeps a recent frame rate in _fps, and the profile and the scaling factor are both worked
 * out from it against the same two limits. The limits and target densities can be changed through
 * RemoteConfigUpdate; the new factor reaches the renderer only when UpdateFpsProfile is called.
 */
#include "core/game_profile_manager.h"

#include <cmath>
#include <limits>

#include "core/remote_config_reader.h"
#include "engine/engine.h"

void GameProfileManager::RemoteConfigUpdate(bool isOnline, std::function<void()> finish) {
  RemoteConfigReader reader = RemoteConfigReader::ForKey("GameProfileManager", "config_profile", isOnline);
  reader.Int("lowFPS", _lowFPS).Int("medFPS", _medFPS).Int("lowTargetDPI", _lowTargetDPI).Int("medTargetDPI", _medTargetDPI);
  reader.Save();
  if (finish) finish();
}

void GameProfileManager::Update() {
  const auto& time = engine::Engine::Current().time();
  if (time.unscaledTime <= _timer) return;
  // A frame of no length (or a clock that went back) says nothing about speed: keep the last sample.
  const double delta = time.unscaledDeltaTime;
  if (delta > 0) {
    const double fps = std::floor(1.0 / delta);
    // A tiny delta can give a rate beyond int, and converting that would be undefined.
    _fps = fps >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(fps);
  }
  _timer = time.unscaledTime + _refreshRate;
}

GameProfileManager::PROFILE GameProfileManager::GetProfile() const {
  // The limits are exclusive: with the default 30, exactly 30 frames is already MEDIUM.
  if (_fps < _lowFPS) return PROFILE::LOW;
  if (_fps < _medFPS) return PROFILE::MEDIUM;
  return PROFILE::HIGH;
}

// With the defaults, 25 frames gives 300 / 500 = 0.6, 35 gives 400 / 500 = 0.8, and 40 or more
// gives 1.
float GameProfileManager::GetScalingDPIFactor() const {
  if (_targetDPI <= 0) return 1;
  if (_fps < _lowFPS) return static_cast<float>(_lowTargetDPI) / static_cast<float>(_targetDPI);
  if (_fps < _medFPS) return static_cast<float>(_medTargetDPI) / static_cast<float>(_targetDPI);
  return 1;
}

void GameProfileManager::UpdateFpsProfile() {
  auto& eng = engine::Engine::Current();
  if (!eng.application().IsAndroid()) return;
  _scaleFactor = GetScalingDPIFactor();
  eng.platform().quality.resolutionScalingFixedDPIFactor = _scaleFactor;
}
