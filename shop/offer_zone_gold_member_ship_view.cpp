/*
 * Writes the gold membership card's instant and daily rewards from the current offer values each
 * time the card is enabled, skipping any text the layout left unset.
 */
#include "shop/offer_zone_gold_member_ship_view.h"

#include <fmt/format.h>

#include "ads/game_ads_manager.h"
#include "engine/ui/text.h"
#include "shop/purchase_grants.h"

void OfferZoneGoldMemberShipView::SetView() {
  const GameAdsManager& v = PurchaseOfferValues();
  const GameAdsManager::GoldReward reward = v.FetchGoldMemberShipIAPReward();
  // The pair holds the instant hours first and the daily hours second; swapping the names would
  // silently swap the two texts.
  const auto [instantHours, dailyHours] = v.FetchGoldMemberShipIAPTimeMoneyReward();
  if (instantCoinRewardTxt) instantCoinRewardTxt->SetText(std::to_string(reward.instantDiamonds));
  if (instantMoneyTimeRewardTxt) instantMoneyTimeRewardTxt->SetText(fmt::format("{}H", instantHours));
  if (dailyCoinRewardTxt) dailyCoinRewardTxt->SetText(std::to_string(reward.dailyDiamonds));
  if (dailyMoneyTimeRewardTxt) dailyMoneyTimeRewardTxt->SetText(fmt::format("{}H", dailyHours));
}
