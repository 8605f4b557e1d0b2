/*
 * Plays clips as timers. Play starts a position at zero, Update pushes it on each frame by
 * unscaled time through Advance, and Advance wraps or stops it at the clip's end. The listener's
 * volume and pause are one state per engine, and a paused listener holds back the sources that
 * don't ignore it.
 */
#include "engine/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/engine_local.h"

namespace engine {

namespace {
struct ListenerState {
  float volume = 1;
  bool paused = false;
};
ListenerState& Listener() { return EngineLocal<ListenerState>(); }
}  // namespace

float AudioListener::volume() { return Listener().volume; }
void AudioListener::SetVolume(float v) { Listener().volume = std::clamp(v, 0.0f, 1.0f); }
bool AudioListener::pause() { return Listener().paused; }
void AudioListener::SetPause(bool paused) { Listener().paused = paused; }

const std::string& AudioSource::clipName() const {
  static const std::string none;
  return clip ? clip->name : none;
}

void AudioSource::Play() {
  if (!clip) return;
  time_ = 0;
  playing_ = true;
  paused_ = false;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

void AudioSource::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  playing_ = true;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float /*volumeScale*/) {
  if (!oneShot) return;
  ++oneShots_;
  lastOneShot_ = oneShot->name;
}

void AudioSource::SetTime(float seconds) {
  const float len = clip ? clip->length : 0;
  time_ = std::clamp(seconds, 0.0f, len);
}

// Pitch scales the rate by its size alone, so a negative pitch still runs forwards.
void AudioSource::Advance(float seconds) {
  if (!playing_ || !clip || seconds <= 0) return;
  if (AudioListener::pause() && !ignoreListenerPause) return;
  const float len = clip->length;
  time_ += seconds * std::fabs(pitch);
  if (time_ < len) return;
  if (loop && len > 0) {
    // Keeps the overshoot, so a loop stays in step: at 1.9 of a 2 second clip, 0.3 more gives 0.2.
    time_ = std::fmod(time_, len);
    return;
  }
  Stop();
}

void AudioSource::Update() { Advance(static_cast<float>(Engine::Current().time().unscaledDeltaTime)); }

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
