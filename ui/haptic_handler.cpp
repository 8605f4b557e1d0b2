/*
 * Turns creation and clicks into haptic requests. Awake hooks one click source and fires the
 * creation trigger, PlayHaptic looks the trigger up in the scene's maps, and GameHapticManager
 * decides whether anything plays. The kept listener id lets OnDestroy unhook the click.
 */
#include "ui/haptic_handler.h"

void HapticHandler::Awake() {
  if (!button) button = GetComponentInChildren<engine::Button>(true);
  // The listener captures a Ref instead of this, so a click that outlives the handler finds null
  // and does nothing.
  engine::Ref<HapticHandler> self(this);
  auto clicked = [self] {
    if (HapticHandler* h = self.Get()) h->PlayHaptic(EVENT_PLAY::CLICKED);
  };
  if (engine::Button* b = button.Get()) {
    clickListener_ = b->onClick.Add(clicked);
  } else if (InputHandler* zone = GetComponent<InputHandler>()) {
    // A tap area has no button: its own click is the one to feel.
    input_ = zone;
    clickListener_ = zone->onClick.Add(clicked);
  }
  PlayHaptic(EVENT_PLAY::AWAKE);
}

void HapticHandler::OnDestroy() {
  if (clickListener_) {
    if (engine::Button* b = button.Get())
      b->onClick.Remove(clickListener_);
    else if (InputHandler* zone = input_.Get())
      zone->onClick.Remove(clickListener_);
  }
  clickListener_ = 0;
}

void HapticHandler::PlayHaptic(EVENT_PLAY trigger) {
  GameHapticManager* haptics = GameHapticManager::Instance();
  if (!haptics) return;
  // A trigger found here does not fall back to its preset, even when the pattern's index lies
  // outside DemoItems and PlayAHAP plays nothing.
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
