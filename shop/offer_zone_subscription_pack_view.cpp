/*
 * Fills the subscription card from the current offer values and the player's saved state whenever
 * the card is enabled.
 */
#include "shop/offer_zone_subscription_pack_view.h"

#include <fmt/format.h>

#include "ads/game_ads_manager.h"
#include "core/currency.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/time_utils.h"
#include "engine/ui/text.h"
#include "shop/purchase_grants.h"

void OfferZoneSubscriptionPackView::SetView() {
  const GameAdsManager& v = PurchaseOfferValues();
  const GameState* state = GameManager::CurrentState();
  // The badge needs the trial to be enabled and a loaded state that has not used it yet. Without a
  // state it is hidden.
  if (dayFreeTrialGO) dayFreeTrialGO->SetActive(v.enableFreeTrialSubscription && state && !state->IsGotFreeTrial);
  const auto [reward, offlineCapSeconds] = v.FetchSubscriptionIAPReward();
  // The cap arrives in seconds and is shown in hours, 7200 seconds being 2 hours.
  if (addOnOfflineHour) addOnOfflineHour->SetText(fmt::format("{}H", TimeUtils::SecondToHour(offlineCapSeconds)));
  if (coinRewardText) coinRewardText->SetText(fmt::format("{}\nDiamonds", reward.diamonds));
  if (moneyRewardText) moneyRewardText->SetText(fmt::format("{}\nMoney", Currency::KiloFormat(reward.money)));
  if (adFreeTicketRewardText) adFreeTicketRewardText->SetText(fmt::format("{} Ads-Skip\nTickets every week", reward.tickets));
}
