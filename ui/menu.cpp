/*
 * Shows and hides a screen around its clips. MoveOnscreen stores the autokill flag and the
 * Animation that MoveOffscreen plays later, so without that earlier call there is no fade-out
 * here. With the flag set, OnDisable also destroys the object after it is switched off.
 */
#include "ui/menu.h"

#include "core/hb_utils.h"
#include "core/timer.h"
#include "engine/engine.h"

void Menu::MoveOnscreen(bool autokill) {
  _autokill = autokill;
  HbUtils::SetActiveIfNot(&gameObject(), true);
  _animation = GetComponent<engine::Animation>();
  if (_animation && m_fadeIn) {
    _animation->SetClip(m_fadeIn);
    _animation->Play();
  }
}

void Menu::MoveOffscreen(std::function<void()> finish) {
  engine::Ref<engine::GameObject> self(&gameObject());
  auto completion = [self, finish] {
    if (finish) {
      finish();
    } else if (self) {
      self->SetActive(false);
    }
  };
  if (_animation && m_fadeOut) {
    _animation->SetClip(m_fadeOut);
    _animation->Play();
    Timer::DelayedCall(m_fadeOut->length, completion, this);
  } else {
    // Without a clip the completion is still deferred, so `finish` does not run inside the
    // caller's own call.
    Timer::AtEndOfFrame(completion, this);
  }
}

void Menu::OnDisable() {
  if (!_autokill) return;
  // Destroyed once the deactivation has finished, not from inside it.
  engine::Ref<engine::GameObject> self(&gameObject());
  engine::Engine::Current().AtEndOfFrame([self] {
    if (self) engine::Destroy(self.Get());
  });
}
