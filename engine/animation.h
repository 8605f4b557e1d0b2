#pragma once
// The clip player: plays one named clip at a time, stops at the clip's end unless it loops,
// and raises the clip's events at their times (as the Animator does).
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation_clip.h"
#include "engine/event.h"
#include "engine/game_object.h"

namespace engine {

class Animation : public Component {
 public:
  Animation() { SetIdle(true); }  // a player's updates only move a clip that plays

  // The clip Play() without a name plays; also added to the list.
  void SetClip(AnimationClipPtr clip);
  const AnimationClipPtr& clip() const { return clip_; }
  // Adds a clip under a name (its own name when empty); replaces one of that name.
  void AddClip(AnimationClipPtr clip, std::string name = {});
  void RemoveClip(std::string_view name);
  AnimationClipPtr GetClip(std::string_view name) const;
  int GetClipCount() const { return static_cast<int>(clips_.size()); }
  const std::vector<std::pair<std::string, AnimationClipPtr>>& clips() const { return clips_; }

  bool playAutomatically = true;  // plays `clip` when enabled
  float speed = 1;
  bool useUnscaledTime = false;

  // Plays from the start; false when there is no such clip.
  bool Play();
  bool Play(std::string_view clipName);
  void Stop();
  void Stop(std::string_view clipName);
  // Back to the clip's start, playing or not.
  void Rewind();
  bool isPlaying() const { return playing_; }
  bool IsPlaying(std::string_view clipName) const { return playing_ && currentName_ == clipName; }
  // The clip playing (or last played) and its time in seconds.
  const std::string& currentClipName() const { return currentName_; }
  float time() const { return static_cast<float>(played_); }
  void SetTime(float seconds) { played_ = seconds < 0 ? 0 : seconds; }

  Event<const AnimationEvent&> animationEvent;
  // Raised when a clip that does not loop reaches its end.
  Event<const std::string&> finished;

  // Advances by the given seconds at once (tests, manual stepping).
  void Advance(float seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Advance, inline in the frame's update, which pays no call for the usual step.
  void Step(float seconds);
  // The rest of a step that raises events or reaches the clip's end.
  [[gnu::noinline]] void RaiseThrough(double to, bool ends);
  void SetPlaying(bool playing) {
    playing_ = playing;
    SetIdle(!playing);
  }

  AnimationClipPtr current_;
  AnimationClipPtr clip_;
  std::vector<std::pair<std::string, AnimationClipPtr>> clips_;
  std::string currentName_;
  double played_ = 0;
  bool playing_ = false;
  bool fresh_ = false;
};

}  // namespace engine
