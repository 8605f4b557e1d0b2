/*
 * Builds the scale and fade tweens that show or close an object, with the completion attached to
 * the tween that ends last or, on closing, to the fade that ends with the scale. Every duration
 * and delay is divided by speed, which must therefore be above zero.
 */
#include "ui/animation_utils.h"

#include "engine/tween.h"
#include "engine/ui/tween_ui.h"

void AnimationUtils::ScaleHalfShow(engine::GameObject* go, engine::CanvasGroup* goCanvasGroup, float originScale,
                                   float speed, std::function<void()> completeCallback) {
  if (!go) return;
  go->SetActive(true);
  go->transform().SetLocalScale(engine::Vec3::One() * (0.5f * originScale));
  if (goCanvasGroup) goCanvasGroup->alpha = 0;
  engine::TweenPtr scale = engine::DOScale(go->transform(), originScale, 1.0f / speed);
  // At speed 2 the growth waits 0.125 s and lasts 0.5 s, so completion comes after 0.625 s.
  scale->SetEase(engine::Ease::OutBack).SetDelay(0.25f / speed);
  if (completeCallback) scale->OnComplete(std::move(completeCallback));
  if (goCanvasGroup) engine::DOFade(*goCanvasGroup, 1.0f, 0.35f / speed);
}

void AnimationUtils::ScaleHalfClose(engine::GameObject* go, engine::CanvasGroup* goCanvasGroup, float originScale,
                                    float speed, std::function<void()> completeCallback) {
  if (!go) return;
  engine::TweenPtr scale = engine::DOScale(go->transform(), 0.5f * originScale, 0.3f / speed);
  scale->SetEase(engine::Ease::InBack);
  // The object may be destroyed during the tween; the Ref then skips the switch-off.
  engine::Ref<engine::GameObject> target(go);
  auto close = [target, done = std::move(completeCallback)] {
    if (engine::GameObject* o = target.Get()) o->SetActive(false);
    if (done) done();
  };
  // Without a group there is no fade to wait for: the object goes off when the scale ends.
  if (!goCanvasGroup) {
    scale->OnComplete(std::move(close));
    return;
  }
  // Delay and fade add up to 0.3 / speed, so the object goes off just as the shrink ends.
  engine::DOFade(*goCanvasGroup, 0.0f, 0.125f / speed)->SetDelay(0.175f / speed).OnComplete(std::move(close));
}
