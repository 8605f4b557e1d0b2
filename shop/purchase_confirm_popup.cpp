/*
 * Switches the decorations and icons of the purchase notices, leaving alone objects that are
 * absent or already in the wanted state.
 */
#include "shop/purchase_confirm_popup.h"

#include "core/game_manager.h"
#include "core/game_state.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}
}  // namespace

void PurchaseConfirmPopup::ActiveSpecialObj(bool active) { Show(specialObj, active); }

void PurchaseConfirmPopupGoldMembership::SetActiveIcon() {
  const GameState* state = GameManager::CurrentState();
  Show(diamondIcon, true);
  Show(moneyIcon, true);
  Show(noAdsIcon, true);
  // Without a loaded state the cat and double-income icons are hidden.
  Show(catIcon, state && state->CatOfferPurchased());
  Show(doubleIncomeIcon, state && state->DoubleIncomePurchased());
}
