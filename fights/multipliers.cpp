/*
 * Writes the multiplier into the badge and animates its scale, with isShown_ keeping repeated
 * calls from restarting the growth.
 */
#include "fights/multipliers.h"

#include "ui/animation_utils.h"

// The resting scale is recorded before an animation can change it; both animations take it as
// their reference.
void Multipliers::Awake() { originScale_ = transform().localScale().x; }

void Multipliers::Show(int multiplier) {
  if (txtMultiplier) txtMultiplier->SetText("x" + std::to_string(multiplier));
  if (root) root->SetActive(true);
  // A badge already shown gets the new text only.
  if (isShown_) return;
  isShown_ = true;
  AnimationUtils::ScaleHalfShow(&gameObject(), canvasGroup.Get(), originScale_, 1);
}

void Multipliers::Hide() {
  if (!isShown_) return;
  engine::Ref<Multipliers> self(this);
  AnimationUtils::ScaleHalfClose(&gameObject(), canvasGroup.Get(), originScale_, 1, [self] {
    if (!self) return;
    self->isShown_ = false;
    if (self->root) self->root->SetActive(false);
  });
}
