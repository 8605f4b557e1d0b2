/*
 * Plays a randomly picked sound when the object wakes, is enabled or has its button clicked, and
 * stops its background music on disable. All three triggers go through PlayRandomSound; only music
 * leaves a handle in soundHandle, where -1 stands for none.
 */
#include "ui/sound_handler.h"

#include "core/game_manager.h"
#include "engine/engine.h"

void SoundHandler::Awake() {
  if (!button) button = GetComponentInChildren<engine::Button>(true);
  if (engine::Button* b = button.Get()) {
    engine::Ref<SoundHandler> self(this);
    clickListener_ = b->onClick.Add([self] {
      if (SoundHandler* h = self.Get()) h->PlayRandomSound(SOUND_PLAY::CLICKED);
    });
  }
  PlayRandomSound(SOUND_PLAY::AWAKE);
}

void SoundHandler::OnEnable() { PlayRandomSound(SOUND_PLAY::ENABLED); }

void SoundHandler::OnDisable() {
  if (soundHandle == -1 || !HasMusicEntry()) return;
  if (GameSoundManager* sounds = GameSoundManager::Instance())
    if (Audio* music = sounds->GetAudio(soundHandle)) sounds->StopBackgroundMusic(music);
  soundHandle = -1;
}

void SoundHandler::OnDestroy() {
  // Pairs with the listener added in Awake; 0 marks that none is registered.
  if (engine::Button* b = button.Get(); b && clickListener_) b->onClick.Remove(clickListener_);
  clickListener_ = 0;
}

bool SoundHandler::HasMusicEntry() const {
  for (const auto& [trigger, slots] : m_soundData)
    for (const auto& slot : slots)
      if (slot && slot->_music) return true;
  return false;
}

void SoundHandler::PlayRandomSound(SOUND_PLAY trigger) {
  GameSoundManager* sounds = GameSoundManager::Instance();
  if (!GameManager::Instance() || !sounds) return;
  auto entry = m_soundData.find(trigger);
  // The first slot also acts as a switch: if it is empty, the trigger stays silent even when later
  // slots are filled.
  if (entry == m_soundData.end() || entry->second.empty() || !entry->second.front()) return;
  const auto& slots = entry->second;
  const int index = engine::Engine::Current().random().Range(0, static_cast<int>(slots.size()));
  const std::optional<SoundData>& slot = slots[static_cast<std::size_t>(index)];
  if (!slot || !slot->_audio) return;
  if (slot->_music)
    soundHandle = sounds->PlayBackgroundMusic(slot->_audio, slot->_audioVolume, slot->_loop);
  else
    sounds->PlayUISoundByAudioClip(slot->_audio, slot->_audioVolume);
}

SoundHandler* AddClickSound(engine::GameObject& button) {
  // Created on the first call and shared by all handlers made here.
  static const AudioClipPtr click = engine::AudioClip::Create("Click", 0.2f);
  auto* handler = button.AddComponent<SoundHandler>();
  // The data is looked up at the click, so filling it in after AddComponent is early enough.
  handler->m_soundData = {{SOUND_PLAY::CLICKED, {SoundData(click, 1, false, false)}}};
  return handler;
}
