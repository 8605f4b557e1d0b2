/*
 * Fills the remove-ads card from the current offer values, skipping texts the layout left unset.
 */
#include "shop/offer_zone_remove_ad_pack_view.h"

#include <fmt/format.h>

#include "ads/game_ads_manager.h"
#include "core/currency.h"
#include "engine/ui/text.h"
#include "shop/purchase_grants.h"

void OfferZoneRemoveAdPackView::SetView() {
  const GameAdsManager::IAPReward reward = PurchaseOfferValues().FetchRemoveAdIAPReward();
  if (coinRewardText) coinRewardText->SetText(fmt::format("{} Diamonds", reward.diamonds));
  // Money alone goes through KiloFormat; diamonds and tickets are printed as plain numbers.
  if (moneyRewardText) moneyRewardText->SetText(fmt::format("{} Money", Currency::KiloFormat(reward.money)));
  if (adFreeTicketRewardText) adFreeTicketRewardText->SetText(fmt::format("Get {} Ads-Skip tickets", reward.tickets));
}
