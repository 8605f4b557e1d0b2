/*
 * Plays the bubble that tells the player there are too few diamonds. ShowAlert resets position and
 * transparency, then builds one sequence that moves and fades the parts together. sequence_ is set
 * while it plays, which is what IsShowing reports, and is cleared on completion.
 */
#include "shop/shop_popup_coin_alert.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/tween_ui.h"

void ShopPopupCoinAlert::ShowAlert() {
  // The bubble is the view below this anchor (the anchor itself without one).
  engine::GameObject* bubble = view ? view.Get() : &gameObject();
  bubble->SetActive(true);
  if (sequence_) {
    // Restarted from its reset state, not completed.
    auto old = std::move(sequence_);
    old->Kill(false);
  }
  // Reset before the target is computed: with the default offset each showing rises from 0 to 60,
  // and a restart halfway does not climb higher.
  bubble->transform().SetLocalPosition({0, 0, 0});
  for (engine::Graphic* g : {static_cast<engine::Graphic*>(background.Get()), static_cast<engine::Graphic*>(exclamationMark.Get()),
                             static_cast<engine::Graphic*>(message.Get())})
    if (g) g->color = SetAlpha(NOT_VISIBLE, g->color);
  auto sequence = engine::Tweens::Sequence();
  const engine::Vec3 up = bubble->transform().localPosition() + engine::Vec3{0, localOffsetY, 0};
  sequence->Append(engine::DOLocalMove(bubble->transform(), up, animDuration));
  for (engine::Graphic* g : {static_cast<engine::Graphic*>(background.Get()), static_cast<engine::Graphic*>(exclamationMark.Get()),
                             static_cast<engine::Graphic*>(message.Get())})
    if (g) sequence->Join(engine::DOFade(*g, VISIBLE, animDuration));
  engine::Ref<ShopPopupCoinAlert> self(this);
  engine::Ref<engine::GameObject> bubbleRef(bubble);
  // A strong pointer in the sequence's own callback would keep the sequence alive through itself.
  std::weak_ptr<engine::Sequence> weak = sequence;
  sequence->OnComplete([self, bubbleRef, weak] {
    if (bubbleRef) bubbleRef->SetActive(false);
    // Compared first, so a finished sequence cannot clear a newer one.
    if (self && self->sequence_ == weak.lock()) self->sequence_.reset();
  });
  sequence_ = sequence;
}
