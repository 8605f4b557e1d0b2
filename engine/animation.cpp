/*
 * Plays one clip at a time from a named list, advancing its time each frame and raising the events
 * passed on the way. Play picks the clip, Update feeds scaled or unscaled time to Step, and Step
 * leaves events and the clip's end to RaiseThrough. Handlers may stop, replace or destroy the
 * player, so its state is checked again after each one.
 */
#include "engine/animation.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

void Animation::SetClip(AnimationClipPtr clip) {
  clip_ = clip;
  if (clip_ && !GetClip(clip_->name)) AddClip(clip_);
}

void Animation::AddClip(AnimationClipPtr clip, std::string name) {
  if (!clip) return;
  if (name.empty()) name = clip->name;
  for (auto& [n, c] : clips_)
    if (n == name) {
      c = std::move(clip);
      return;
    }
  clips_.emplace_back(std::move(name), std::move(clip));
}

void Animation::RemoveClip(std::string_view name) {
  std::erase_if(clips_, [&](const auto& e) { return e.first == name; });
}

AnimationClipPtr Animation::GetClip(std::string_view name) const {
  for (const auto& [n, c] : clips_)
    if (n == name) return c;
  return nullptr;
}

bool Animation::Play() {
  if (!clip_) return false;
  // Makes the default clip replace a different clip listed under the same name, which SetClip
  // leaves in place.
  AddClip(clip_);
  return Play(clip_->name);
}

bool Animation::Play(std::string_view clipName) {
  AnimationClipPtr c = GetClip(clipName);
  if (!c) {
    Log::Warning("[Animation] {}: no clip '{}'", gameObject().name(), clipName);
    return false;
  }
  current_ = std::move(c);
  currentName_ = std::string(clipName);
  played_ = 0;
  SetPlaying(true);
  fresh_ = true;
  return true;
}

void Animation::Stop() {
  SetPlaying(false);
  played_ = 0;
}

void Animation::Stop(std::string_view clipName) {
  if (currentName_ == clipName) Stop();
}

void Animation::Rewind() {
  played_ = 0;
  fresh_ = playing_;
}

inline void Animation::Step(float seconds) {
  if (!playing_ || !current_ || seconds < 0) return;
  const AnimationClip& clip = *current_;
  const double to = played_ + seconds;
  const double len = clip.length;
  // A looping clip of zero length counts as ending, since it has no span to repeat.
  const bool ends = !(clip.isLooping() && len > 0) && to + AnimationClip::kTimeSlack >= len;
  if (!ends && clip.events().empty()) {
    fresh_ = false;
    played_ = to;  // nothing to raise and no end: only the time moves, no handles taken
    return;
  }
  RaiseThrough(to, ends);
}

void Animation::Advance(float seconds) { Step(seconds); }

void Animation::RaiseThrough(double to, bool ends) {
  // The first step after a start looks back slightly, so events at time 0 are included.
  const double from = fresh_ ? played_ - AnimationClip::kStartLookBack : played_;
  fresh_ = false;
  AnimationClipPtr clip = current_;  // handlers may play another clip
  // The token outlives the component, so it can be checked after a handler destroys this player.
  auto token = Token();
  if (ends) to = clip->length;
  played_ = to;
  bool alive = clip->ForEachEventBetween(from, to, [&](const AnimationEvent& e) {
    SendAnimationEvent(gameObject(), e);
    if (!token->alive) return false;
    animationEvent.Invoke(e);
    return token->alive && current_ == clip && playing_;
  });
  if (!alive || !token->alive || current_ != clip || !playing_ || !ends) return;
  if (clip->wrapMode == WrapMode::ClampForever) return;  // holds the last pose, still playing
  // Stopped and rewound before finished is raised, so a handler can start a clip without it being
  // undone here. The name is copied because that would change currentName_.
  SetPlaying(false);
  played_ = 0;
  const std::string name = currentName_;
  finished.Invoke(name);
}

void Animation::Update() {
  if (!playing_ || !current_) return;  // (idle players are not called)
  const TimeState& t = Engine::Current().time();
  Step(static_cast<float>((useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime) * speed));
}

void Animation::OnEnable() {
  if (playAutomatically && clip_ && !playing_) Play();
}

void Animation::OnDisable() { Stop(); }

}  // namespace engine
