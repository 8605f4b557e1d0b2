/*
 * Fills the card for a newly unlocked item and counts its numbers up before letting the player go
 * on. Set reads the item's record and the new totals from the game state, so the item must be
 * stored there before the call, while the old totals come from the caller. Four counters then run
 * side by side, and a timer reveals the continue button after they end. OnBack turns the model
 * camera off again.
 */
#include "progression/equipment_unlock_item_popup.h"

#include "core/culture_info.h"
#include "core/currency.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/timer.h"
#include "engine/tween.h"
#include "progression/equipment_manager.h"

namespace {

// One decimal with the culture's separators: 12.5 reads "12.5" in English and "12,5" in German.
std::string N1(double value) { return Currency::FormatFixed(value, 1, true, CultureInfo::CurrentCulture()); }

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

void EquipmentUnlockItemPopup::Set(const EquipmentDataSet& itemSet, float oldTotalIncomeVal, float oldTotalSpeedVal) {
  EquipmentManager* rules = EquipmentManager::Instance();
  const GameState* state = GameManager::CurrentState();
  // Hidden first, so that a card that is set again does not keep the button from its last showing.
  ActiveContinueBtn(false);
  if (itemName) itemName->SetText(itemSet.Name);
  if (rareType) rareType->SetText(itemSet.Rarity);
  // Without the manager the colour, effect and picture are skipped, but the numbers below are
  // still filled.
  if (rules) {
    if (rarityBG) rarityBG->color = rules->GetRarityColor(itemSet.Rarity);
    // A rarity text that names no rarity leaves the effects as they are.
    if (ParseEquipmentItemRarity(itemSet.Rarity))
      EquipmentManager::ActiveEquipmentCardEffect(effects, EquipmentManager::RarityEffectIndex(itemSet.Rarity));
    // One flag picks the picture: either the 3D view with its camera on, or the flat sprite with
    // the camera off.
    const bool model = rules->IsEnableAvatar3D;
    if (itemAvatar2D) itemAvatar2D->gameObject().SetActive(!model);
    if (itemAvatar3D) itemAvatar3D->gameObject().SetActive(model);
    if (model) {
      rules->ActiveEquipmentAvatar3DCam(true, itemSet.Thumbnail);
    } else {
      if (itemAvatar2D) itemAvatar2D->sprite = rules->LoadAvatar2D(itemSet.Thumbnail, false);
      rules->ActiveEquipmentAvatar3DCam(false);
    }
  }
  const EquipmentItemProperty* record = state ? state->GetEquipmentItem(itemSet.ID) : nullptr;
  // Add-ons are stored as fractions: 0.125 becomes 12.5 and shows as "+12.5%". A missing record
  // counts as zero.
  const float income = record ? record->CurrentIncomeAddOn * 100 : 0;
  const float speed = record ? record->CurrentSpeedAddOn * 100 : 0;
  if (currentIncomeAddOn) currentIncomeAddOn->SetText("+" + N1(income) + "%");
  if (currentSpeedAddOn) currentSpeedAddOn->SetText("+" + N1(speed) + "%");
  const auto [totalIncome, totalSpeed] = state ? state->GetTotalEquipmentAddOn() : std::pair<float, float>{0, 0};
  // Totals are not scaled here, so the old values must come in the same unit as
  // GetTotalEquipmentAddOn returns.
  AnimateNumber(oldTotalIncomeVal, totalIncome, kCountSeconds, totalIncomeAddOn.Get(), true);
  AnimateNumber(oldTotalSpeedVal, totalSpeed, kCountSeconds, totalSpeedAddOn.Get(), true);
  AnimateNumber(0, income, kCountSeconds, addonIncomeAddOn.Get(), false);
  AnimateNumber(0, speed, kCountSeconds, addonSpeedAddOn.Get(), false);
  engine::Ref<EquipmentUnlockItemPopup> self(this);
  // Two seconds against 1.5 for the counters, so the final numbers stand for half a second before
  // the button appears.
  Timer::DelayedCall(kContinueSeconds, [self] {
    if (self) self->ActiveContinueBtn(true);
  }, this);
}

void EquipmentUnlockItemPopup::AnimateNumber(float fromValue, float target, float duration, engine::Text* goTxt,
                                             bool isMainStat) {
  if (!goTxt) return;
  // Writes the start value at once, so the label does not show stale text until the first tween
  // step.
  UpdateNumber(fromValue, goTxt, isMainStat);
  engine::Ref<engine::Text> text(goTxt);
  // Linear counting from 10 to 16 over 1.5 seconds passes 13 at 0.75. The link ties the tween to
  // this card, and the Ref covers a label that goes first.
  engine::Tweens::Counter(static_cast<double>(fromValue), static_cast<double>(target), duration, [text, isMainStat](double v) {
    if (text) UpdateNumber(static_cast<float>(v), text.Get(), isMainStat);
  })->SetEase(engine::Ease::Linear).SetLink(&gameObject());
}

void EquipmentUnlockItemPopup::UpdateNumber(float value, engine::Text* goTxt, bool isMainStat) {
  if (!goTxt) return;
  // Totals read "+12.5%"; the item's own share is put in brackets, "(+12.5%)".
  goTxt->SetText(isMainStat ? "+" + N1(value) + "%" : "(+" + N1(value) + "%)");
}

void EquipmentUnlockItemPopup::ActiveContinueBtn(bool isActive) {
  Show(continueTxt, isActive);
  Show(continueBtn, isActive);
}

void EquipmentUnlockItemPopup::OnBack() {
  if (EquipmentManager* rules = EquipmentManager::Instance()) rules->ActiveEquipmentAvatar3DCam(false);
  PopupMenu::OnBack();
}
