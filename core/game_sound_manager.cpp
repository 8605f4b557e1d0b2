/*
 * Applies the music and sound switches before handing clips to the sound layer. Start copies the
 * switches from the player state and then follows its change events, Update drives the sound
 * layer, and the switches are checked when a play is requested.
 */
#include "core/game_sound_manager.h"

#include "core/game_state.h"
#include "engine/engine.h"

void GameSoundManager::Awake() {
  Singleton<GameSoundManager>::Awake();
  sceneLoadedListener_ = engine::Engine::Current().scenes().sceneLoaded.Add([this](engine::Scene&, engine::LoadSceneMode mode) {
    // Additive loads are ignored, so they do not disturb the sounds.
    if (mode == engine::LoadSceneMode::Single) _sounds.OnSingleSceneLoaded();
  });
}

void GameSoundManager::Start() {
  state_.WhenLoaded([this](GameState& state) {
    _musicEnabled = state.MusicSetting();
    _sfxEnabled = state.SoundSetting();
    state_.Listen(state, &GameState::SettingChanged, [this](PlayerSetting setting, bool on) {
      if (setting == PlayerSetting::Music) _musicEnabled = on;
      if (setting == PlayerSetting::Sound) _sfxEnabled = on;
    });
  });
}

void GameSoundManager::OnDestroy() {
  state_.Reset();
  // The listener captures this, so it must be gone before the component is.
  if (sceneLoadedListener_) engine::Engine::Current().scenes().sceneLoaded.Remove(sceneLoadedListener_);
  sceneLoadedListener_ = 0;
  Singleton<GameSoundManager>::OnDestroy();
}

// Unscaled time keeps the sound layer advancing while game time is slowed or stopped.
void GameSoundManager::Update() { _sounds.Update(engine::Time::unscaledDeltaTime()); }

int GameSoundManager::PlayBackgroundMusic(AudioClipPtr audio, float volume, bool loop) {
  // Stored before the switch is checked, so the overload without arguments can start this track
  // once music is on. A null clip clears the remembered one.
  _data = SoundData(audio, volume, true, loop);
  if (!_musicEnabled || !audio) return -1;
  return _sounds.PlayMusic(std::move(audio), volume, loop, false);
}

void GameSoundManager::PlayBackgroundMusic() {
  if (_data._audio) PlayBackgroundMusic(_data._audio, _data._audioVolume, _data._loop);
}

void GameSoundManager::StopAllBackgroundMusic() { _sounds.StopAllMusic(); }

void GameSoundManager::StopAllBackgroundMusic(float fadeOutSeconds) { _sounds.StopAllMusic(fadeOutSeconds); }

void GameSoundManager::StopBackgroundMusic(Audio* audio) {
  if (audio) _sounds.Stop(*audio, audio->fadeOutSeconds);
}

void GameSoundManager::PauseMusic() { _sounds.PauseAllMusic(); }

void GameSoundManager::ResumeMusic() { _sounds.ResumeAllMusic(); }

void GameSoundManager::PauseAll() {
  _sounds.SetGlobalVolume(0);
  _sounds.PauseAll();
}

void GameSoundManager::ResumeAll() {
  _sounds.SetGlobalVolume(1);
  _sounds.ResumeAll();
}

void GameSoundManager::PlayUISoundByAudioClip(AudioClipPtr audio, float volume) {
  if (!audio) return;
  auto it = _sfx.find(audio->name);
  // The clip is registered even while sounds are off, so PlaySfxByName can find it later. A second
  // clip of the same name is ignored and the first one plays.
  if (it == _sfx.end()) it = _sfx.emplace(audio->name, SoundAudioControls{audio, nullptr}).first;
  if (_sfxEnabled) _sounds.PlayUISound(it->second.audioclip, volume);
}

void GameSoundManager::PlaySfx(const AudioClipPtr& clip, float volume) {
  if (clip && _sfxEnabled) _sounds.PlaySound(clip, volume);
}

// Finds only clips that went through PlayUISoundByAudioClip, as PlaySfx registers nothing.
void GameSoundManager::PlaySfxByName(const std::string& name) {
  const auto it = _sfx.find(name);
  if (it == _sfx.end() || !_sfxEnabled) return;
  _sounds.PlaySound(it->second.audioclip, 1);
}
