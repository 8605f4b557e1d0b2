#pragma once
// Particle systems as state: playing, paused or stopped, their time, and their end after the
// duration (plus the particles' lifetime) when they do not loop. Nothing is emitted or drawn.
#include "engine/event.h"
#include "engine/game_object.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  struct MainModule {
    float duration = 5;
    bool loop = true;
    float startLifetime = 0;  // the last particles live this long after emission ends
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
  } main;

  // Children's systems follow the call unless withChildren is false.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Stop and Clear at once.
  void StopAndClear(bool withChildren = true) {
    Stop(withChildren);
    Clear(withChildren);
  }

  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_; }
  bool isEmitting() const { return playing_ && (main.loop || time_ < main.duration); }
  float time() const { return static_cast<float>(time_); }
  int playCount() const { return playCount_; }

  // Raised when a system that does not loop ends by itself.
  Event<ParticleSystem&> stopped;

  void Advance(float seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  template <typename F>
  void ForSelfAndChildren(bool withChildren, F&& f);
  void PlaySelf();
  double time_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  int playCount_ = 0;
};

}  // namespace engine
