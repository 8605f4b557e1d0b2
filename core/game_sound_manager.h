#pragma once
// The game's one entry to sound: the player's music and sound-effect switches on top of the
// sound layer, the background track last asked for (so switching music back on restarts it)
// and the interface sounds heard so far, by clip name.
#include <map>
#include <string>

#include "core/singleton.h"
#include "core/sound_manager.h"
#include "core/state_subscriptions.h"
#include "engine/event.h"

struct SoundData {
  AudioClipPtr _audio;
  float _audioVolume = 1;
  bool _music = false;
  bool _loop = false;
  SoundData() = default;
  SoundData(AudioClipPtr clip, float volume, bool music, bool loop)
      : _audio(std::move(clip)), _audioVolume(volume), _music(music), _loop(loop) {}
};

class GameSoundManager : public Singleton<GameSoundManager> {
 public:
  struct SoundAudioControls {
    AudioClipPtr audioclip;
    Audio* audio = nullptr;  // not used
  };

  // The switches change only the next plays; a playing track keeps playing.
  bool MusicEnabled() const { return _musicEnabled; }
  void SetMusicEnabled(bool on) { _musicEnabled = on; }
  bool SfxEnabled() const { return _sfxEnabled; }
  void SetSfxEnabled(bool on) { _sfxEnabled = on; }

  // Remembers the track (also while music is off); plays it when music is on. -1 when nothing plays.
  int PlayBackgroundMusic(AudioClipPtr audio, float volume, bool loop);
  // Replays the remembered track, when there is one.
  void PlayBackgroundMusic();
  void StopAllBackgroundMusic();
  void StopAllBackgroundMusic(float fadeOutSeconds);
  void StopBackgroundMusic(Audio* audio);
  void PauseMusic();
  void ResumeMusic();
  // An ad or a full-screen service opens: global volume 0 and every channel paused.
  void PauseAll();
  // It closes: global volume 1 and every channel resumed.
  void ResumeAll();
  // Keeps the first clip of each name and plays the kept one on the interface channel.
  void PlayUISoundByAudioClip(AudioClipPtr audio, float volume);
  // Plays the kept clip of that name on the sound channel; an unknown name plays nothing.
  void PlaySfxByName(const std::string& name);
  // A sound of its own clip on the sound channel, while sounds are on.
  void PlaySfx(const AudioClipPtr& clip, float volume);
  Audio* GetAudio(int handle) { return _sounds.GetAudio(handle); }

  SoundManager& sounds() { return _sounds; }
  const SoundData& data() const { return _data; }

 protected:
  void Awake() override;
  // The switches follow the player's settings from the moment start-up has loaded them.
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  bool _musicEnabled = true;
  bool _sfxEnabled = true;
  std::map<std::string, SoundAudioControls> _sfx;
  SoundData _data;
  SoundManager _sounds;
  engine::ListenerId sceneLoadedListener_ = 0;
  StateSubscriptions state_;
};
