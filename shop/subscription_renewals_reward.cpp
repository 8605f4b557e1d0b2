/*
 * Grants the ad-free tickets of a subscription and records in the game state that the reward was
 * taken. Set fixes the ticket count, the claim position and the callback, and ClaimReward uses
 * those stored values, so Set has to come first.
 */
#include "shop/subscription_renewals_reward.h"

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "services/game_analytics_manager.h"
#include "shop/iap_manager.h"

const char* SubscriptionRenewalsReward::PositionText(SubscriptionReceiveSkipTicketPosition position) {
  switch (position) {
    case SubscriptionReceiveSkipTicketPosition::renewals: return "subscription_renew";
    case SubscriptionReceiveSkipTicketPosition::restore: return "restore_subscription";
    case SubscriptionReceiveSkipTicketPosition::update: return "update";
  }
  // Reached for a value outside the enumeration.
  return "null";
}

void SubscriptionRenewalsReward::Set(SubscriptionReceiveSkipTicketPosition position, std::function<void()> cb) {
  const GameAdsManager* ads = GameAdsManager::Instance();
  tickets_ = ads ? ads->FetchSubscriptionIAPReward().first.tickets : 0;
  // Needs the ads manager, the active ticket feature and a positive count. With the feature off
  // and 3 tickets configured, the amount is hidden although its text is still set to 3.
  isAvailableAdFreeTicketReward = ads && ads->activeAdFreeTicket && tickets_ > 0;
  if (adFreeTicketRewardAmountGO && adFreeTicketRewardAmountGO->activeSelf() != isAvailableAdFreeTicketReward)
    adFreeTicketRewardAmountGO->SetActive(isAvailableAdFreeTicketReward);
  if (adFreeTicketRewardAmountTxt) adFreeTicketRewardAmountTxt->SetText(std::to_string(tickets_));
  claimPosition = position;
  callback = std::move(cb);
}

// With no game state it returns at once: nothing is granted, the popup stays open and the callback
// is not run.
void SubscriptionRenewalsReward::ClaimReward() {
  GameState* state = GameManager::CurrentState();
  if (!state) return;
  if (isAvailableAdFreeTicketReward) {
    state->AddAdFreeTicket(tickets_);
    if (MenuManager* hub = MenuManager::Instance()) {
      const engine::Vec3 from = claimBtn ? claimBtn->transform().position() : engine::Vec3{};
      hub->DisplayAdFreeTicketRewardEffect(from, MenuManager::AdFreeTicketDestinationType::BOTTOM_MENU, nullptr);
    }
    if (auto* a = GameAnalyticsManager::Instance()) a->EventAdFreeTicketReceive(PositionText(claimPosition), tickets_);
  }
  // These marks are set even when no tickets were granted, so the claim counts as used either way.
  state->IsCanReceiveSubscriptionRenewalsReward = false;
  state->IsHasReceiveSubscriptionRenewalsReward = true;
  // Without the store's record of the subscription the date stays as it was.
  if (const IAPManager* store = IAPManager::Instance(); store && store->SubscriptionInfo())
    state->ReceiveSubscriptionRenewalsReward = DateTime::FromUnixMicros(store->SubscriptionInfo()->expiryUtcMicros);
  // Closes through the base class before the callback runs. The callback is a copy, so it may call
  // Set again without destroying itself mid-call.
  PopupMenu::OnBack();
  if (auto cb = callback) cb();
}
