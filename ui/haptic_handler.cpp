#include "ui/haptic_handler.h"

void HapticHandler::Awake() {
  if (!button) button = GetComponentInChildren<engine::Button>(true);
  if (engine::Button* b = button.Get()) {
    engine::Ref<HapticHandler> self(this);
    clickListener_ = b->onClick.Add([self] {
      if (HapticHandler* h = self.Get()) h->PlayHaptic(EVENT_PLAY::CLICKED);
    });
  }
  PlayHaptic(EVENT_PLAY::AWAKE);
}

void HapticHandler::OnDestroy() {
  if (engine::Button* b = button.Get(); b && clickListener_) b->onClick.Remove(clickListener_);
  clickListener_ = 0;
}

void HapticHandler::PlayHaptic(EVENT_PLAY trigger) {
  GameHapticManager* haptics = GameHapticManager::Instance();
  if (!haptics) return;
  if (auto pattern = m_hapticPatternData.find(trigger); pattern != m_hapticPatternData.end()) {
    haptics->PlayAHAP(static_cast<int>(pattern->second));
    return;
  }
  if (auto preset = m_hapticData.find(trigger); preset != m_hapticData.end()) haptics->Play(preset->second);
}

void HapticHandler::Play(const std::string& presetName) {
  HapticPreset preset = HapticPreset::None;
  if (!sdk::TryParseHapticPreset(presetName, preset) || preset == HapticPreset::None) return;
  PlayPreset(preset);
}

void HapticHandler::PlayPreset(HapticPreset preset) {
  if (GameHapticManager* haptics = GameHapticManager::Instance()) haptics->Play(preset);
}

void HapticHandler::PlayPattern(HAPTIC_PATTERN pattern) {
  if (GameHapticManager* haptics = GameHapticManager::Instance()) haptics->PlayAHAP(static_cast<int>(pattern));
}
