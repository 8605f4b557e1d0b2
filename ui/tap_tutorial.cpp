/*
 * Plays the overlay's clips and uses each length as the delay for the step that follows, so
 * appearing leads into idling. Without a player or clip the length is 0 and the follow-up is
 * scheduled with no delay.
 */
#include "ui/tap_tutorial.h"

#include "core/timer.h"

float TapTutorial::PlayClip(const char* name) {
  engine::Animation* player = animationTapTouch.Get();
  if (!player) return 0;
  engine::AnimationClipPtr clip = player->GetClip(name);
  if (!clip) return 0;
  player->SetClip(clip);
  player->Play(name);
  return clip->length;
}

void TapTutorial::PlayAppearAnim(std::function<void()> finish) {
  const float length = PlayClip(kAppear);
  engine::Ref<TapTutorial> self(this);
  // Bound to this overlay: hidden before the clip ends, it neither idles nor finishes.
  Timer::DelayedCall(length, [self, finish] {
    // Idling starts before `finish`, so a clip started by the callback is not replaced by the idle
    // one.
    if (TapTutorial* me = self.Get()) me->PlayTapIdleAnim();
    if (finish) finish();
  }, this);
}

void TapTutorial::PlayTapIdleAnim() { PlayClip(kIdle); }

void TapTutorial::PlayDisappearAnim(std::function<void()> before, std::function<void()> finish) {
  if (before) before();
  const float length = PlayClip(kDisappear);
  if (finish) Timer::DelayedCall(length, finish, this);
}
