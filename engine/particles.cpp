/*
 * Keeps the playback clock of a particle system, which is playing, paused or stopped. Update feeds
 * the frame's delta to Advance, which ends a non-looping system and invokes stopped. Play, Stop,
 * Pause and Clear apply the same step to this system alone or to the whole gathered set.
 */
#include "engine/particles.h"

#include "engine/engine.h"

namespace engine {

template <typename F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  // The set is gathered before the first call, and each reference is tested again just before its
  // turn.
  std::vector<Ref<ParticleSystem>> all;
  for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) all.emplace_back(p);
  for (auto& p : all)
    if (p) f(*p);
}

void ParticleSystem::PlaySelf() {
  if (playing_) return;
  // Resuming from a pause keeps the elapsed time; any other start begins at zero. Both raise
  // playCount_.
  if (!paused_) time_ = 0;
  paused_ = false;
  playing_ = true;
  ++playCount_;
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
    // The elapsed time stays readable after a stop, and stopped is not invoked; the next Play
    // rewinds.
    p.playing_ = false;
    p.paused_ = false;
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
    if (!p.playing_) return;
    p.playing_ = false;
    p.paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
    if (!p.playing_) p.time_ = 0;
  });
}

void ParticleSystem::Advance(float seconds) {
  if (!playing_ || seconds <= 0) return;
  time_ += static_cast<double>(seconds) * main.simulationSpeed;
  if (main.loop) return;
  // The small tolerance absorbs rounding in the summed deltas: duration 1 plus lifetime 0.5 ends
  // at 1.5 even if the sum falls a hair short.
  if (time_ + 1e-6 < static_cast<double>(main.duration) + main.startLifetime) return;
  time_ = static_cast<double>(main.duration) + main.startLifetime;
  // Cleared before the event, because PlaySelf ignores a system still playing and a handler could
  // not restart it.
  playing_ = false;
  stopped.Invoke(*this);
}

void ParticleSystem::Update() {
  const TimeState& t = Engine::Current().time();
  Advance(static_cast<float>(main.useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime));
}

void ParticleSystem::OnEnable() {
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

}  // namespace engine
