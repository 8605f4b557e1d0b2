#pragma once
// The game's sound layer: music, sound and interface-sound channels, each play returning an
// integer handle, with pausing, resuming, fades and a global volume. Nothing is heard here; the
// state (what plays, at what volume) is what the driver shows and the tests read.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio.h"

// Clips are the engine's: a name and a length; identity is the object itself.
using AudioClip = engine::AudioClip;
using AudioClipPtr = engine::AudioClipPtr;

class Audio {
 public:
  enum class AudioType { Music, Sound, UISound };

  int audioID = 0;
  AudioType audioType = AudioType::Sound;
  AudioClipPtr clip;
  float volume = 1;         // the target volume
  float currentVolume = 0;  // the faded volume now
  bool loop = false;
  bool persist = false;     // kept across single scene loads
  float fadeInSeconds = 0;
  float fadeOutSeconds = 0;
  float position = 0;       // seconds into the clip

  bool IsPlaying() const { return playing_ && !paused_; }
  bool Paused() const { return paused_; }
  bool Stopping() const { return stopping_; }
  bool Finished() const { return finished_; }

 private:
  friend class SoundManager;
  bool playing_ = false;
  bool paused_ = false;
  bool stopping_ = false;
  bool finished_ = false;
};

class SoundManager {
 public:
  // The listener's volume, shared by every channel.
  float globalVolume() const { return engine::AudioListener::volume(); }
  void SetGlobalVolume(float v) { engine::AudioListener::SetVolume(v); }

  // Starts a music track; the music already playing fades out (only one track plays at a time).
  int PlayMusic(AudioClipPtr clip, float volume, bool loop, bool persist, float fadeInSeconds = 1,
                float fadeOutSeconds = 1);
  int PlaySound(AudioClipPtr clip, float volume, bool loop = false);
  int PlayUISound(AudioClipPtr clip, float volume);

  // The audio behind a handle, or nullptr once it has finished or was never played. For use at
  // once: a field changed frames later is seen from the next play, stop or pause on.
  Audio* GetAudio(int handle);
  const std::vector<std::unique_ptr<Audio>>& audios() const {
    Settle();
    steady_ = false;  // what is handed out may be changed
    return audios_;
  }

  void Stop(Audio& audio, float fadeOutSeconds);
  void StopAllMusic();                      // at once
  void StopAllMusic(float fadeOutSeconds);  // with a fade-out
  void PauseAllMusic();
  void ResumeAllMusic();
  void PauseAll();
  void ResumeAll();

  // Advances fades and clip positions by unscaled seconds; finished audios are dropped.
  void Update(double seconds) {
    const auto dt = static_cast<float>(seconds);
    // Only looping clips at full volume play, and frames keep their length: the positions are
    // moved when next looked at or changed, by the same steps.
    if (steady_ && dt == steadyDt_) {
      ++owedFrames_;
      return;
    }
    Step(dt);
  }
  // A single scene load ends every audio that is not kept across scenes.
  void OnSingleSceneLoaded();

  // What was heard: every play started, oldest first, as "music NAME", "sound NAME" or
  // "ui NAME" (at most the last kPlayedKept). Taking the record empties it.
  static constexpr std::size_t kPlayedKept = 256;
  const std::vector<std::string>& played() const { return played_; }
  std::vector<std::string> TakePlayed() { return std::exchange(played_, {}); }

 private:
  Audio& Start(Audio::AudioType type, AudioClipPtr clip, float volume, bool loop, bool persist, float fadeIn, float fadeOut);
  void Step(float dt);
  // Moves the playing clips by the frames owed to them; before any look at or change of an audio.
  void Settle() const;
  // Settles, and has the next frame look at every audio again.
  void Touch() {
    Settle();
    steady_ = false;
  }
  std::vector<std::unique_ptr<Audio>> audios_;
  std::vector<std::string> played_;
  int nextId_ = 0;
  bool anyFinished_ = false;  // an audio stopped since the last drop of finished ones
  // Every audio is paused or a looping clip at full volume, untouched since the last full frame:
  // frames of steadyDt_ seconds only move positions, owedFrames_ of them not yet applied.
  mutable bool steady_ = false;
  float steadyDt_ = 0;
  mutable std::uint64_t owedFrames_ = 0;
};
