/*
 * Plays an object's clips and switches it on or off around them. Each move or successful press
 * takes a new number from NextMove, and its delayed step acts only if moveSerial_ still holds that
 * number, so the latest request wins. Clip lengths set the delays, and a missing clip falls back
 * to the end of the frame.
 */
#include "ui/animation_handler.h"

#include "core/timer.h"

void AnimationHandler::Start() {
  _animation = GetComponent<engine::Animation>();
  engine::Button* button = GetComponent<engine::Button>();
  if (!button || !_animation) return;
  button_ = button;
  // The listeners live in the button, so they reach the handler through a Ref that can turn up
  // empty.
  engine::Ref<AnimationHandler> self(this);
  if (m_animtionData.count(EVENT_ANIMATION::BUTTON_DOWN))
    downListener_ = button->onPointerDown.Add([self] {
      if (AnimationHandler* h = self.Get()) h->PlayPress(EVENT_ANIMATION::BUTTON_DOWN);
    });
  if (m_animtionData.count(EVENT_ANIMATION::BUTTON_CLICKED))
    clickListener_ = button->onClick.Add([self] {
      if (AnimationHandler* h = self.Get()) h->PlayPress(EVENT_ANIMATION::BUTTON_CLICKED);
    });
}

void AnimationHandler::OnDestroy() {
  if (engine::Button* b = button_.Get()) {
    // An id of 0 means that Start added no listener for that trigger.
    if (downListener_) b->onPointerDown.Remove(downListener_);
    if (clickListener_) b->onClick.Remove(clickListener_);
  }
  downListener_ = clickListener_ = 0;
}

engine::AnimationClipPtr AnimationHandler::ClipOf(EVENT_ANIMATION key) const {
  // Looks up with find because operator[] would add an empty entry for a missing key.
  auto it = m_animtionData.find(key);
  return it == m_animtionData.end() ? nullptr : it->second;
}

bool AnimationHandler::PlayClip(const engine::AnimationClipPtr& clip) {
  engine::Animation* player = _animation.Get();
  if (!player || !clip) return false;
  player->SetClip(clip);
  return player->Play();
}

void AnimationHandler::PlayPress(EVENT_ANIMATION key) {
  engine::AnimationClipPtr clip = ClipOf(key);
  if (!PlayClip(clip)) return;
  // Taken only once the clip plays, so a press without a clip does not cancel a pending show or
  // hide.
  const std::uint64_t move = NextMove();
  Timer::DelayedCall(clip->length, [this, move] {
    // The object goes off when the press clip ends, unless a later move has begun.
    if (move == moveSerial_) gameObject().SetActive(false);
  }, this);
}

void AnimationHandler::MoveOnscreen(std::function<void()> done) {
  // The clip player may be asked for before the first frame (a screen shown while it is built).
  if (!_animation) _animation = GetComponent<engine::Animation>();
  // If this show takes 1 and a hide then takes 2, the show's delayed step finds 2 and returns, and
  // its done is not called.
  const std::uint64_t move = NextMove();
  gameObject().SetActive(true);
  engine::AnimationClipPtr fadeIn = ClipOf(EVENT_ANIMATION::FADEIN);
  if (!PlayClip(fadeIn)) {
    Timer::AtEndOfFrame([this, move, done = std::move(done)] {
      if (move == moveSerial_ && done) done();
    }, this);
    return;
  }
  Timer::DelayedCall(fadeIn->length, [this, move, done = std::move(done)] {
    if (move != moveSerial_) return;
    PlayClip(ClipOf(EVENT_ANIMATION::IDLE));
    if (done) done();
  }, this);
}

void AnimationHandler::MoveOffscreen(std::function<void()> done) {
  if (!_animation) _animation = GetComponent<engine::Animation>();
  const std::uint64_t move = NextMove();
  // An object already off has no frame to wait for; the timer would drop the step.
  if (!gameObject().activeInHierarchy()) {
    // The object may be off only through a parent; clearing its own flag keeps it hidden when the
    // parent comes back.
    gameObject().SetActive(false);
    if (done) done();
    return;
  }
  auto hide = [this, move, done = std::move(done)] {
    if (move != moveSerial_) return;
    gameObject().SetActive(false);
    if (done) done();
  };
  engine::AnimationClipPtr fadeOut = ClipOf(EVENT_ANIMATION::FADEOUT);
  if (!PlayClip(fadeOut)) {
    Timer::AtEndOfFrame(std::move(hide), this);
    return;
  }
  Timer::DelayedCall(fadeOut->length, std::move(hide), this);
}
