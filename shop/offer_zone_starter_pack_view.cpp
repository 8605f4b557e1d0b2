/*
 * Fills a pack card from the offer values according to the flags set in the layout, and keeps its
 * countdown running when it has one. The details are written when the card is enabled, the time
 * left on every Update.
 */
#include "shop/offer_zone_starter_pack_view.h"

#include <string>

#include "ads/game_ads_manager.h"
#include "core/currency.h"
#include "core/equipment_database.h"
#include "engine/ui/text.h"
#include "shop/purchase_grants.h"
#include "ui/main_menu.h"

void OfferZoneStarterPackView::UpdateViewDetail() {
  const GameAdsManager& v = PurchaseOfferValues();
  struct Pack {
    bool on;
    int equipmentNumber;
    int coins;
    double money;
  };
  // In this order, so the last flag set wins.
  const Pack packs[] = {
      {isStarterPack, v.starterPackItemRewardID, v.starterPackCoinReward, v.FetchStarterPackInstantMoneyReward()},
      {isEpicPack, v.epicPackItemID, v.epicPackCoinReward, v.FetchEpicPackInstantMoneyReward()},
      {isLegendaryPack, v.legendaryPackItemID, v.legendaryPackCoinReward, v.FetchLegendaryPackInstantMoneyReward()},
  };
  // With no flag set the name is still written as "Null", while the diamond and money texts keep
  // their old content.
  std::string name = "Null";
  for (const Pack& pack : packs) {
    if (!pack.on) continue;
    // Equipment numbers count from 1 and the table from 0, so number 5 reads row 4.
    const EquipmentDatabase::Row item = EquipmentDatabase::GetEquipmentItem(pack.equipmentNumber - 1);
    name = item ? item->Name : "Null";
    if (coinReward) coinReward->SetText(std::to_string(pack.coins));
    if (moneyReward) moneyReward->SetText(Currency::KiloFormat(pack.money));
  }
  if (itemNameTxt) itemNameTxt->SetText(name);
}

void OfferZoneStarterPackView::Update() {
  if (!isCountdown) return;
  // The starter countdown runs only when neither other flag is set; epic or legendary takes
  // precedence, as in UpdateViewDetail.
  if (isStarterPack && !isEpicPack && !isLegendaryPack)
    MainMenu::UpdateTimeCountdownStarterPack(timeCountdown.Get());
  else if (isEpicPack || isLegendaryPack)
    MainMenu::UpdateTimeCountdownProgressionPacksSale(timeCountdown.Get());
}
