/*
 * Fills one equipment cell and keeps its labels in step with the item's record. Set stores the
 * item, picks one of two widget groups through Shown, wires the tap and ends with Refresh, whose
 * steps can also be called singly. Those steps read through Record, which yields either the
 * player's record or the cell's own copy. A tap clears the new mark in that record and hands the
 * item to the popup.
 */
#include "progression/equipment_item.h"

#include "core/game_manager.h"
#include "core/game_state.h"
#include "progression/equipment_manager.h"
#include "progression/equipment_popup.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

// Never null. When the player state has the item, a write through this pointer changes the
// player's data; otherwise it changes only this cell's copy.
EquipmentItemProperty* EquipmentItem::Record() {
  GameState* state = GameManager::CurrentState();
  EquipmentItemProperty* owned = state && !IsLocked() ? state->GetEquipmentItem(itemData_.ID) : nullptr;
  return owned ? owned : &itemData_;
}

void EquipmentItem::Set(EquipmentPopup* equipmentPopup, EquipmentItemType type, const EquipmentItemProperty& itemData,
                        bool isOwned) {
  popup_ = equipmentPopup;
  equipmentItemType = type;
  itemData_ = itemData;
  silhouetteOwned = isOwned;
  itemSet_ = EquipmentDatabase::GetEquipmentItem(itemData.ID);
  gameObject().SetName("EquipmentItem_" + std::to_string(itemData.ID));
  Show(owned.parent, type == EquipmentItemType::Owned);
  Show(silhouette.parent, type == EquipmentItemType::Silhouette);
  // Shown and IsLocked depend on the type and ownership stored above, so those assignments must
  // come first.
  Part& part = Shown();
  SetCellIcon(part.bg.Get(), part.icon.Get(), IsLocked());
  Show(silhouetteLockPanel, IsLocked());
  if (IsLocked()) {
    Show(part.newLabel, false);
    if (part.levelBtn) part.levelBtn->gameObject().SetActive(false);
    Show(part.upgradeAlert, false);
    Show(part.equippingIcon, false);
    if (part.levelBtn) part.levelBtn->onClick.Clear();
  } else {
    if (part.levelBtn) part.levelBtn->gameObject().SetActive(true);
    engine::Ref<EquipmentItem> self(this);
    SetButtonAction([self] {
      if (self) self->ItemClicked();
    });
  }
  Refresh();
}

void EquipmentItem::SetCellIcon(engine::Image* bg, engine::Image* icon, bool isSilhouetteAvatar) {
  const EquipmentManager* rules = EquipmentManager::Instance();
  if (!rules || !itemSet_) return;
  if (bg) bg->color = rules->GetRarityColor(itemSet_->Rarity);
  if (icon) icon->sprite = rules->LoadAvatar2D(itemSet_->Thumbnail, isSilhouetteAvatar);
}

void EquipmentItem::UpdateLevelStatus() {
  if (IsLocked() || !itemSet_) return;
  const EquipmentItemProperty* record = Record();
  // With a maximum level of 5, level 4 reads "Lv.4" and level 5 reads PRICE_MAX.
  if (engine::Text* text = Shown().levelTxt.Get())
    text->SetText(record->CurrentLevel < itemSet_->Max_level_upgrade ? "Lv." + std::to_string(record->CurrentLevel)
                                                                     : std::string(PRICE_MAX));
}

void EquipmentItem::CheckingNewLabel() {
  if (IsLocked()) return;
  EquipmentItemProperty* record = Record();
  // Item 0 is the starting tool: never new.
  if (record->ID == 0 && record->IsNewItem) record->IsNewItem = false;
  Show(Shown().newLabel, record->IsNewItem);
}

void EquipmentItem::CheckingUpgradeable() {
  if (IsLocked() || !itemSet_) return;
  const EquipmentManager* rules = EquipmentManager::Instance();
  Show(Shown().upgradeAlert, rules && rules->CheckItemCanUpgrade(*itemSet_, *Record()));
}

void EquipmentItem::CheckActiveEquippingIcon() {
  if (IsLocked() || !itemSet_) return;
  const GameState* state = GameManager::CurrentState();
  Show(Shown().equippingIcon, isCheckEquippingIcon && state && state->CurrentEquipItem == itemSet_->Thumbnail);
}

void EquipmentItem::CheckingSelectingItem() {
  // Unlike the other refresh steps this one has no lock test, so a locked cell can be marked as
  // selected too.
  Show(selectingPanel, popup_ && popup_->SelectingEquipmentItemIndex == itemData_.ID);
}

void EquipmentItem::Refresh() {
  UpdateLevelStatus();
  CheckingNewLabel();
  CheckingUpgradeable();
  CheckActiveEquippingIcon();
  CheckingSelectingItem();
}

void EquipmentItem::SetButtonAction(std::function<void()> action) {
  for (Part* part : {&owned, &silhouette}) {
    // An Owned cell leaves the silhouette button alone; a Silhouette cell wires both buttons.
    if (part == &silhouette && equipmentItemType == EquipmentItemType::Owned) continue;
    if (engine::Button* button = part->levelBtn.Get()) {
      button->onClick.Clear();
      button->onClick.Add(action);
    }
  }
}

void EquipmentItem::ItemClicked() {
  if (IsLocked() || !itemSet_ || !popup_) return;
  EquipmentItemProperty* record = Record();
  // Read before the flag is cleared, because the popup is told whether the item was new until this
  // tap.
  const bool wasNew = record->IsNewItem;
  record->IsNewItem = false;
  popup_->OnEquipmentItemClicked(itemData_.ID, *itemSet_, wasNew);
}
