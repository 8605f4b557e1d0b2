/*
 * Shows one owned item and lets the player upgrade or equip it. Set stores the item and its list
 * cell, and later actions find the saved record again through the stored item. Both upgrade paths
 * change the record first and then go through AfterUpgrade, which redraws the cell and the card
 * and marks the list as out of date. OnBack uses that mark to rebuild the equipment screen's list
 * just when something changed. Equipping closes the popup by itself after a short wait.
 */
#include "progression/equipment_upgrade_popup.h"

#include <fmt/format.h>

#include "core/culture_info.h"
#include "core/currency.h"
#include "core/currency_positions.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/new_tutorial_system_database.h"
#include "progression/equipment_item.h"
#include "progression/equipment_manager.h"
#include "progression/equipment_popup.h"
#include "room/head_menu.h"
#include "services/game_analytics_manager.h"
#include "ui/menu_manager.h"

namespace {

std::string N1(double value) { return Currency::FormatFixed(value, 1, true, CultureInfo::CurrentCulture()); }
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
void Show(const engine::Ref<engine::Button>& button, bool on) {
  if (button) button->gameObject().SetActive(on);
}
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

}  // namespace

// Looks the record up by item.ID on each call instead of keeping a pointer. It gives null without
// a game state or a record, and callers stop on that.
EquipmentItemProperty* EquipmentUpgradePopup::Record() const {
  GameState* state = GameManager::CurrentState();
  return state ? state->GetEquipmentItem(item.ID) : nullptr;
}

void EquipmentUpgradePopup::Set(const EquipmentDataSet& itemSet, EquipmentItem* equipmentItem, bool isFirstTimeOpen) {
  // Must come before the calls below: Record and EquippedStatus read the member, not the argument.
  item = itemSet;
  _equipmentItem = equipmentItem;
  const GameState* state = GameManager::CurrentState();
  // The box animation is shown only once the equipment tutorial is finished; with no game state it
  // stays hidden.
  Show(boxAppearAnim, state && state->IsTutorialFinished(NewTutorialName::EquipmentTutorial));
  Show(soundEffectUpgrade, false);
  UpdateUpgradeItemPopup(itemSet);
  EquippedStatus(isFirstTimeOpen);
}

void EquipmentUpgradePopup::UpdateUpgradeItemPopup(const EquipmentDataSet& itemSet) {
  EquipmentManager* rules = EquipmentManager::Instance();
  const EquipmentItemProperty* record = Record();
  // Leaves the card and upgradeItemPrice untouched when the record is missing.
  if (!rules || !record) return;
  // The same member is shown on the button and later charged by UpgradeItem, so the player pays
  // the price on display.
  upgradeItemPrice = rules->CalculatePriceUpgradeItem(*record);
  const int max = itemSet.Max_level_upgrade;
  // At level 10 of 10 this is false, which hides the paid button, both next-level figures and the
  // notice.
  const bool belowMax = record->CurrentLevel < max;
  SetText(itemName, itemSet.Name);
  SetText(rareType, itemSet.Rarity);
  SetText(itemLevel, fmt::format("Lv. {}/{}", record->CurrentLevel, max));
  if (rarityBG) rarityBG->color = rules->GetRarityColor(itemSet.Rarity);
  if (ParseEquipmentItemRarity(itemSet.Rarity))
    EquipmentManager::ActiveEquipmentCardEffect(effects, EquipmentManager::RarityEffectIndex(itemSet.Rarity));
  if (itemAvatar2D) itemAvatar2D->gameObject().SetActive(!rules->IsEnableAvatar3D);
  if (itemAvatar3D) itemAvatar3D->gameObject().SetActive(rules->IsEnableAvatar3D);
  if (rules->IsEnableAvatar3D) {
    rules->ActiveEquipmentAvatar3DCam(true, itemSet.Thumbnail);
  } else if (itemAvatar2D) {
    itemAvatar2D->sprite = rules->LoadAvatar2D(itemSet.Thumbnail, false);
  }
  Show(upgradeBtn, belowMax);
  if (nextLevelIncomeAddOnReview) nextLevelIncomeAddOnReview->gameObject().SetActive(belowMax);
  if (nextLevelSpeedAddOnReview) nextLevelSpeedAddOnReview->gameObject().SetActive(belowMax);
  // The badge needs both a level left to gain and enough currency to pay for it.
  Show(btnUpgradeNoticed, belowMax && !rules->IsOutOfCoin(upgradeItemPrice));
  SetText(upgradePrice, fmt::format("{} {}", PRICE_STRUCTURE, upgradeItemPrice));
  SetText(currentIncomeAddOn, "+" + N1(record->CurrentIncomeAddOn * 100.0) + "%");
  SetText(currentSpeedAddOn, "+" + N1(record->CurrentSpeedAddOn * 100.0) + "%");
  // The gain is worked out from the maximum level and the base and maximum values, not from the
  // current level, so the figure is the same at each level of an item.
  SetText(nextLevelIncomeAddOnReview,
          "+" + N1(EquipmentManager::CalculateAddOnPercentPerLevel(max, itemSet.Base_income, itemSet.Max_income) * 100.0));
  SetText(nextLevelSpeedAddOnReview,
          "+" + N1(EquipmentManager::CalculateAddOnPercentPerLevel(max, itemSet.Base_speed, itemSet.Max_speed) * 100.0));
}

void EquipmentUpgradePopup::EquippedStatus(bool isFirstTimeOpen) {
  const GameState* state = GameManager::CurrentState();
  // The worn item is identified by its thumbnail, the same value EquipTool hands to the state, and
  // not by its ID.
  const bool worn = state && state->CurrentEquipItem == item.Thumbnail;
  Show(equipBtn, !worn);
  if (equippedTxt) equippedTxt->gameObject().SetActive(worn);
  Show(equipNotedIcon, isFirstTimeOpen);
}

// Call this only after the record has changed. Redrawing also sets the price for the next level;
// the cell is reached through a Ref because the list may have dropped it.
void EquipmentUpgradePopup::AfterUpgrade() {
  if (EquipmentItem* cell = _equipmentItem.Get()) cell->UpdateLevelStatus();
  UpdateUpgradeItemPopup(item);
  isHasUpgradeItem = true;
}

void EquipmentUpgradePopup::UpgradeItem() {
  Show(soundEffectUpgrade, false);
  GameState* state = GameManager::CurrentState();
  EquipmentItemProperty* record = Record();
  EquipmentManager* rules = EquipmentManager::Instance();
  // The level is checked before the price, so an item at its maximum never leads to the currency
  // offer.
  if (!state || !record || !rules || record->CurrentLevel >= item.Max_level_upgrade) return;
  // When the player cannot pay, the offer opens and neither the record nor the wallet is touched.
  if (rules->IsOutOfCoin(upgradeItemPrice)) {
    if (MenuManager* hub = MenuManager::Instance())
      hub->DisplayEquipmentOfferCoin(IAPImpressionSource::pop_up_direct, IAPImpressionPosition::custom, nullptr);
    return;
  }
  if (upgradeBtn) upgradeBtn->SetInteractable(false);
  // This price belongs to the level before the upgrade. One copy serves both the charge and the
  // report, and AfterUpgrade later replaces the member.
  const int price = upgradeItemPrice;
  EquipmentManager::UpgradeRecord(*record, item);
  if (UserProperty* wallet = state->GetUserProperty()) wallet->Gem -= price;
  // Comes after the deduction, because the bar is given the balance read from the state at this
  // moment.
  if (HeadMenu* bar = HeadMenu::Instance()) bar->UpdateCoinValue(state->GetCoin(), false, false, 0.5f, true);
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) {
    // The record is already upgraded, so going from level 3 to 4 reports "4".
    analytics->EventEquipmentUpgrade(item.ID, item.Name, std::to_string(record->CurrentLevel), item.Rarity);
    analytics->EventCoinSpend(CoinSpendPosition::equipment_upgrade, price);
  }
  AfterUpgrade();
  if (upgradeBtn) upgradeBtn->SetInteractable(true);
  // The sound node was switched off at the start, so switching it on here is a real change even on
  // repeated upgrades.
  Show(soundEffectUpgrade, true);
}

// Takes the paid path's steps without a price check, a charge or a spending event.
void EquipmentUpgradePopup::UpgradeItemFree() {
  Show(soundEffectUpgrade, false);
  EquipmentItemProperty* record = Record();
  // Free or not, no upgrade goes past the maximum level.
  if (!record || !EquipmentManager::UpgradeRecord(*record, item)) return;
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
    analytics->EventEquipmentUpgrade(item.ID, item.Name, std::to_string(record->CurrentLevel), item.Rarity);
  AfterUpgrade();
}

void EquipmentUpgradePopup::EquipTool() {
  GameState* state = GameManager::CurrentState();
  if (!state) return;
  MenuManager* hub = MenuManager::Instance();
  if (hub) hub->ShowLoadingPopup(true);
  // The state changes first, since the screen's refresh and EquippedStatus below both depend on
  // what is now worn.
  state->EquipEquipmentItem(item.Thumbnail);
  if (EquipmentManager* rules = EquipmentManager::Instance())
    if (EquipmentPopup* screen = rules->EquipmentPopup.Get()) screen->UpdateEquipmentUsingStatus();
  EquippedStatus(false);
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
    analytics->EventEquipmentEquip(item.ID, item.Name, item.Rarity, true);
  // A second call restarts the wait, so two routines cannot both close the popup.
  if (closeRoutine_.Valid()) StopRoutine(closeRoutine_);
  closeRoutine_ = StartRoutine(C_ClosePopupAfterEquipTool());
}

engine::Routine EquipmentUpgradePopup::C_ClosePopupAfterEquipTool() {
  co_await engine::WaitSeconds{kCloseAfterEquipSeconds};
  // The loading popup first: closing this popup ends the routine.
  if (MenuManager* hub = MenuManager::Instance()) hub->ShowLoadingPopup(false);
  OnBack();
}

// Runs for the close button and for the automatic close. Sorting comes before the list is rebuilt,
// so that the rebuild sees the new order.
void EquipmentUpgradePopup::OnBack() {
  EquipmentManager* rules = EquipmentManager::Instance();
  if (rules) rules->ActiveEquipmentAvatar3DCam(false);
  if (GameState* state = GameManager::CurrentState()) state->SortEquipmentDB();
  if (isHasUpgradeItem) {
    if (EquipmentPopup* screen = rules ? rules->EquipmentPopup.Get() : nullptr) screen->UpdateEquipmentPopupList();
    isHasUpgradeItem = false;
  }
  PopupMenu::OnBack();
}

// Swaps the paid and free buttons. Call it after Set, whose redraw switches the paid button by
// level and would override this choice.
void EquipmentUpgradePopup::CheckTutorial(bool isInTutorial) {
  Show(upgradeBtn, !isInTutorial);
  Show(upgradeBtnFree, isInTutorial);
}

// Holds only until EquippedStatus next runs, which decides the button's visibility afresh.
void EquipmentUpgradePopup::HideEquipToolBtn() { Show(equipBtn, false); }
