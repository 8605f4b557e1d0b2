/*
 * Shows or hides the free-trial tag from the offer values and the player's state, on every enable
 * and whenever Refresh is called.
 */
#include "shop/free_trial_tag_handler.h"

#include <fmt/format.h>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "engine/ui/text.h"
#include "shop/purchase_grants.h"

void FreeTrialTagHandler::Refresh() {
  const GameAdsManager& v = PurchaseOfferValues();
  const GameState* state = GameManager::CurrentState();
  // Without a game state the tag stays hidden, since a used trial cannot be ruled out.
  const bool offered = v.enableFreeTrialSubscription && state && !state->IsGotFreeTrial;
  if (offered && freeTrialDurationText) freeTrialDurationText->SetText(fmt::format("{} {}", v.freeTrialPeriod_Android, DAY_TRIAL));
  (tagObject ? tagObject.Get() : &gameObject())->SetActive(offered);
}
