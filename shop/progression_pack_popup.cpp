/*
 * Shows one epic or legendary pack and starts its purchase through the hub. Set remembers the item
 * and fills the texts; PurchaseClicked later sells that remembered item, so Set has to run first.
 */
#include "shop/progression_pack_popup.h"

#include "ads/game_ads_manager.h"
#include "core/currency.h"
#include "core/equipment_database.h"
#include "core/game_manager.h"
#include "shop/game_iap_manager.h"
#include "ui/menu_manager.h"

std::string ProgressionPackPopup::EquipmentName(int number) {
  const auto row = EquipmentDatabase::GetEquipmentItem(number - 1);
  return row ? row->Name : "Null";
}

void ProgressionPackPopup::SetImpressionParams(IAPImpressionSource source, IAPImpressionPosition position) {
  P_IAPImpressionSource = source;
  P_IAPImpressionPosition = position;
  if (IAPImpressionEvents* tag = iapImpressionEvents.Get()) tag->OnShow(source, position);
}

void ProgressionPackPopup::Set(IAPItem iapItem) {
  // Stored before the early returns, so the buy button has its item even when the texts cannot be
  // filled.
  item_ = iapItem;
  const GameAdsManager* ads = GameAdsManager::Instance();
  if (!ads) return;
  if (priceTxt)
    if (const GameManager* gm = GameManager::Instance(); gm && gm->GameIAPManager)
      priceTxt->SetText(gm->GameIAPManager->GetLocalizedPriceString(iapItem));
  // A sale item shows the same equipment and rewards as its regular pack; only the price is looked
  // up by the exact item.
  const bool legendary = iapItem == IAPItem::IAP_LEGENDARY_PACK || iapItem == IAPItem::IAP_LEGENDARY_PACK_SALE;
  const bool epic = iapItem == IAPItem::IAP_EPIC_PACK || iapItem == IAPItem::IAP_EPIC_PACK_SALE;
  // For another item the price has already been written, but name, diamonds and money keep their
  // previous texts.
  if (!legendary && !epic) return;
  if (itemNameTxt) itemNameTxt->SetText(EquipmentName(legendary ? ads->legendaryPackItemID : ads->epicPackItemID));
  if (coinReward) coinReward->SetText(std::to_string(legendary ? ads->legendaryPackCoinReward : ads->epicPackCoinReward));
  if (moneyReward)
    moneyReward->SetText(Currency::KiloFormat(legendary ? ads->FetchLegendaryPackInstantMoneyReward()
                                                        : ads->FetchEpicPackInstantMoneyReward()));
}

void ProgressionPackPopup::PurchaseClicked() {
  MenuManager* hub = MenuManager::Instance();
  // Until Set has run the item is NA, and a click neither reports anything nor opens the loading
  // popup.
  if (!hub || item_ == IAPItem::NA) return;
  if (IAPImpressionEvents* tag = iapImpressionEvents.Get()) tag->OnClick();
  hub->ShowLoadingPopup(true);
  // The purchase receives the buy button's position, or a default vector when there is no button.
  const engine::Vec3 from = buyBtn ? buyBtn->transform().position() : engine::Vec3{};
  hub->HandleProgressionPackPurchase(item_, from, false, isOnProgressionComboPopup, nullptr);
}
