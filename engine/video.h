#pragma once
// A video player as state: a clip with a length, play, pause and stop, and the loop-point
// event when the end is reached. Nothing is decoded or drawn.
#include <memory>
#include <string>

#include "engine/event.h"
#include "engine/game_object.h"

namespace engine {

struct VideoClip {
  std::string name;
  double length = 0;  // seconds
  static std::shared_ptr<VideoClip> Create(std::string name, double length) {
    auto c = std::make_shared<VideoClip>();
    c->name = std::move(name);
    c->length = length < 0 ? 0 : length;
    return c;
  }
};
using VideoClipPtr = std::shared_ptr<VideoClip>;

enum class VideoTimeUpdateMode { GameTime, UnscaledGameTime };

class VideoPlayer : public Component {
 public:
  VideoClipPtr clip;
  bool isLooping = false;
  bool playOnAwake = true;
  float playbackSpeed = 1;
  VideoTimeUpdateMode timeUpdateMode = VideoTimeUpdateMode::UnscaledGameTime;
  // The name of the picture the video is drawn into (empty: none).
  std::string targetTexture;

  const std::string& clipName() const;
  double length() const { return clip ? clip->length : 0; }
  double time() const { return time_; }
  void SetTime(double seconds);
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isPrepared() const { return clip != nullptr; }

  void Play();
  void Pause();
  void Stop();

  Event<VideoPlayer&> started;
  // Raised at the end of the clip (each pass when looping).
  Event<VideoPlayer&> loopPointReached;

  void Advance(double seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  double time_ = 0;
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace engine
