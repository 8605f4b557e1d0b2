#pragma once
// The one driver of the device's haptics, behind the player's vibration switch. Presets are
// throttled (at most one per m_playCountdown seconds, requests in between are dropped);
// designed patterns are not.
#include <memory>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "core/state_subscriptions.h"
#include "sdk/haptics_service.h"

using HapticPreset = sdk::HapticPreset;

struct PresetDemoItem {
  std::string Name;
  sdk::HapticClip HapticClip;
};

class GameHapticManager : public Singleton<GameHapticManager> {
 public:
  GameHapticManager();

  // The player's vibration setting; when off nothing plays.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  // Plays the preset when enabled and the throttle has run out; then the throttle restarts.
  void Play(HapticPreset preset);
  // Plays the designed pattern DemoItems[index] when enabled; an index outside the list plays nothing.
  void PlayAHAP(int index);

  // The haptics library; the local stand-in unless a test or the driver sets another (not owned).
  sdk::HapticsService& haptics() { return *haptics_; }
  void SetHaptics(sdk::HapticsService* haptics) { haptics_ = haptics ? haptics : own_.get(); }

  float m_playCountdown = 0.33f;
  std::vector<PresetDemoItem> DemoItems;

  float playRemaining() const { return _playRemaining; }

 protected:
  // The switch follows the player's vibration setting once start-up has loaded it.
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool enabled_ = true;
  float _playRemaining = 0;
  std::unique_ptr<sdk::LocalHapticsService> own_;
  sdk::HapticsService* haptics_ = nullptr;
  StateSubscriptions state_;
};
