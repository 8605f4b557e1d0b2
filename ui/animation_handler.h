#pragma once
// Show, hide, idle and press clips of a scene object, played without code: designers map each
// trigger to a clip. Objects shown and hidden through SceneObjectExtensions::Active go through
// their handler when they have one.
#include <cstdint>
#include <functional>
#include <map>

#include "engine/animation.h"
#include "engine/animation_clip.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"

enum class EVENT_ANIMATION { FADEIN = 0, FADEOUT = 1, IDLE = 2, BUTTON_DOWN = 3, BUTTON_CLICKED = 4 };

class AnimationHandler : public engine::Component {
 public:
  std::map<EVENT_ANIMATION, engine::AnimationClipPtr> m_animtionData;

  // Switches the object on and plays its FADEIN clip, then IDLE. done runs after the FADEIN
  // clip's length, or at the shared timer's next update without one.
  void MoveOnscreen(std::function<void()> done = nullptr);
  // Plays the FADEOUT clip and switches the object off at its end, or at the shared timer's next
  // update without one; done runs right after the object went off.
  void MoveOffscreen(std::function<void()> done = nullptr);

  engine::Animation* animation() const { return _animation.Get(); }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::AnimationClipPtr ClipOf(EVENT_ANIMATION key) const;
  bool PlayClip(const engine::AnimationClipPtr& clip);
  void PlayPress(EVENT_ANIMATION key);
  // A later move supersedes the pending steps of an earlier one (a show right after a hide stays).
  std::uint64_t NextMove() { return ++moveSerial_; }

  engine::Ref<engine::Animation> _animation;
  engine::Ref<engine::Button> button_;
  engine::ListenerId downListener_ = 0, clickListener_ = 0;
  std::uint64_t moveSerial_ = 0;
};
