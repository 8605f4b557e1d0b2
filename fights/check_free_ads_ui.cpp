#include "fights/check_free_ads_ui.h"

#include "core/game_manager.h"
#include "core/game_state.h"

void CheckFreeAdsUI::CheckFreeUI() {
  const GameManager* gm = GameManager::Instance();
  const GameState* state = gm ? gm->GameState : nullptr;
  isFree = state && (state->IsGoldMembershipSubscriptionPurchased || state->GetAdFreeTicket() > 0);
}
