#pragma once
// Audio as state: clips with a name and a length, sources that play them in real time, and the
// listener's global volume and pause. Nothing is heard.
#include <memory>
#include <string>

#include "engine/game_object.h"

namespace engine {

struct AudioClip {
  std::string name;
  float length = 0;  // seconds
  static std::shared_ptr<AudioClip> Create(std::string name, float length) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->length = length < 0 ? 0 : length;
    return c;
  }
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  bool ignoreListenerPause = false;

  const std::string& clipName() const;
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // A sound over whatever plays; counted and remembered, not timed.
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  float time() const { return time_; }
  void SetTime(float seconds);
  int oneShotCount() const { return oneShots_; }
  const std::string& lastOneShot() const { return lastOneShot_; }

  void Advance(float seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float time_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  int oneShots_ = 0;
  std::string lastOneShot_;
};

// The ears of the scene; its volume and pause apply to every source of the engine.
class AudioListener : public Component {
 public:
  static float volume();
  static void SetVolume(float v);
  static bool pause();
  static void SetPause(bool paused);
};

}  // namespace engine
