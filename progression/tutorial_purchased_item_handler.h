#pragma once
// Sits on a tile of the dress-up room's option picker (the tile's object is named by its index in
// the picker): tells the dress-up tutorial whether the tile's item is in use, so that a step
// pointing at the tile waits through the preview tap and ends once the item is bought or chosen.
#include "engine/game_object.h"
#include "engine/ref.h"

class SubmainOptionalPopupMenu;

class TutorialPurchasedItemHandler : public engine::Component {
 public:
  engine::Ref<SubmainOptionalPopupMenu> purchaseMenu;

  // While the dress-up tutorial plays (the whole tutorial unfinished): the tile's item is in use.
  bool CheckToSkipIfNeeded() const;
  // The tile waits for a purchase the player's diamonds do not cover.
  bool IsPurchaseOutOfReach() const;
  // Whether a tap on the tile that the tutorial points at ends the step: once the item is in use,
  // or when its purchase is out of reach (the tutorial then goes on without it).
  bool IsStepDone() const;

 private:
  // The tile's index, or -1 when its name is not one.
  int Index() const;
};
