/*
 * Fills one outfit cell from an outfit and the player's state, and hands taps on to the popup. Set
 * comes first, because it stores the outfit and popup that the other methods read. The equipped
 * and selected checks read the current state and popup at each call, so either can be repeated
 * alone to refresh its mark.
 */
#include "progression/outfit_item.h"

#include "core/game_manager.h"
#include "core/game_state.h"
#include "progression/equipment_manager.h"
#include "progression/equipment_popup.h"

void OutfitItem::Set(std::shared_ptr<OutfitSet> outfitSetSet, EquipmentPopup* equipmentPopup) {
  outfitSet_ = std::move(outfitSetSet);
  popup_ = equipmentPopup;
  // Without an outfit the cell keeps its earlier name, icons and marks, and taps do nothing.
  if (!outfitSet_) return;
  gameObject().SetName("OutfitItem_" + std::to_string(outfitSet_->ID));
  GameState* state = GameManager::CurrentState();
  const OutfitItemProperty* owned = state ? state->GetOutfitData(outfitSet_->ID) : nullptr;
  itemData_ = owned ? *owned : OutfitItemProperty{outfitSet_->ID, outfitSet_->Name, outfitSet_->Thumbnail};
  SetIconState(owned != nullptr);
  CheckActiveEquippingIcon();
  CheckingSelectingItem();
}

void OutfitItem::SetIconState(bool isOwned) {
  if (ownedParent) ownedParent->SetActive(isOwned);
  if (silhouetteParent) silhouetteParent->SetActive(!isOwned);
  // Just the look being shown gets a sprite; the hidden image keeps what it had.
  SetCellIcon(isOwned ? ownedIcon.Get() : silhouetteIcon.Get(), !isOwned);
}

void OutfitItem::SetCellIcon(engine::Image* image, bool isSilhouetteAvatar) {
  const EquipmentManager* rules = EquipmentManager::Instance();
  if (image && rules && outfitSet_) image->sprite = rules->LoadAvatar2D(outfitSet_->Thumbnail, isSilhouetteAvatar);
}

void OutfitItem::CheckActiveEquippingIcon() {
  const GameState* state = GameManager::CurrentState();
  // The equipped outfit is matched by name, whereas the selected one is matched by ID.
  if (equippingIcon) equippingIcon->SetActive(state && outfitSet_ && state->CurrentEquipOutfit == outfitSet_->Name);
}

void OutfitItem::CheckingSelectingItem() {
  if (selectingPanel) selectingPanel->SetActive(popup_ && outfitSet_ && popup_->SelectingOutfitItemIndex == outfitSet_->ID);
}

void OutfitItem::ItemClicked() {
  if (popup_ && outfitSet_) popup_->OnOutfitItemClicked(*outfitSet_);
}
