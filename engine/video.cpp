/*
 * Moves a playback position along a clip's length and raises events when play starts and when the
 * end is reached. Update passes the frame's game or unscaled time to Advance, which moves time_
 * only while playing_ is set. playing_ and paused_ are never both true, and with both false the
 * next Play starts from 0.
 */
#include "engine/video.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

const std::string& VideoPlayer::clipName() const {
  static const std::string none;
  return clip ? clip->name : none;
}

void VideoPlayer::SetTime(double seconds) { time_ = std::clamp(seconds, 0.0, length()); }

void VideoPlayer::Play() {
  if (!clip) {
    Log::Warning("[Video] {}: no clip to play", gameObject().name());
    return;
  }
  if (playing_) return;
  if (!paused_) time_ = 0;
  paused_ = false;
  playing_ = true;
  started.Invoke(*this);
}

void VideoPlayer::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void VideoPlayer::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

void VideoPlayer::Advance(double seconds) {
  if (!playing_ || !clip || seconds <= 0) return;
  const double len = clip->length;
  time_ += seconds * playbackSpeed;
  if (time_ + 1e-9 < len) return;
  auto token = Token();
  if (isLooping && len > 0) {
    // One notice per pass, however long the frame.
    while (time_ + 1e-9 >= len) {
      time_ -= len;
      loopPointReached.Invoke(*this);
      // The handler may have destroyed or stopped the player, so the token taken before the loop
      // is asked before members are read again.
      if (!token->alive || !playing_) return;
    }
    return;
  }
  time_ = len;
  playing_ = false;
  loopPointReached.Invoke(*this);
}

void VideoPlayer::Update() {
  const TimeState& t = Engine::Current().time();
  Advance(timeUpdateMode == VideoTimeUpdateMode::GameTime ? t.deltaTime : t.unscaledDeltaTime);
}

void VideoPlayer::OnEnable() {
  if (playOnAwake && clip) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

}  // namespace engine
