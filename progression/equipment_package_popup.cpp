/*
 * Runs the opening of a gym bag, from showing it to handing its item to the unlock card. Set
 * stores the item and the old totals and brings the bag on screen; the first tap then reaches
 * OnOpenPackage, which prepares the card, starts the effects and sets a timer. When the timer
 * fires, the card receives the stored values and the bag leaves.
 */
#include "progression/equipment_package_popup.h"

#include "core/hb_asset_loader.h"
#include "core/timer.h"
#include "progression/equipment_unlock_item_popup.h"
#include "ui/menu_manager.h"

void EquipmentPackagePopup::Set(const EquipmentDataSet& itemData, float oldIncome, float oldSpeed,
                                engine::Transform* parent) {
  _currentItem = itemData;
  oldTotalIncomeVal = oldIncome;
  oldTotalSpeedVal = oldSpeed;
  popupTransform = parent;
  RestartAnimator();
  MoveOnscreen(false);
}

void EquipmentPackagePopup::RestartAnimator() {
  if (!openAnimation) return;
  engine::GameObject& go = openAnimation->gameObject();
  // Switching off first makes this a fresh activation even if the object was already on.
  go.SetActive(false);
  go.SetActive(true);
}

void EquipmentPackagePopup::MoveOnscreen(bool autokill) {
  PopupMenu::MoveOnscreen(autokill);
  RestartAnimator();
  if (openAnimation) {
    openAnimation->SetBool("Bag_Open", false);
    openAnimation->Play("Rare_Bag");
  }
  // Allows one tap again for this new showing.
  _isClicked = false;
}

void EquipmentPackagePopup::UpdateRarityEffect(const std::string& rarity) {
  for (auto& [key, effect] : _rarityEffects)
    if (effect) effect->SetActive(false);
  auto it = _rarityEffects.find(rarity);
  // A rarity without an effect of its own borrows the Uncommon one, if there is one.
  if (it == _rarityEffects.end()) it = _rarityEffects.find("Uncommon");
  if (it != _rarityEffects.end() && it->second) it->second->SetActive(true);
}

void EquipmentPackagePopup::OnOpenPackage() {
  if (_isClicked) return;
  _isClicked = true;
  MenuManager* hub = MenuManager::Instance();
  if (!hub) return;
  // The card lives in the hub's slot from the first opening on.
  if (!hub->EquimentNewItemPopup) {
    HBAssetLoader* loader = HBAssetLoader::Instance();
    if (loader) hub->EquimentNewItemPopup = loader->LoadPopup<EquipmentUnlockItemPopup>("EquipmentUnlockPopup", popupTransform);
  } else {
    hub->EquimentNewItemPopup->transform().SetAsLastSibling();
  }
  UpdateRarityEffect(_currentItem.Rarity);
  if (openAnimation) openAnimation->SetBool("Bag_Open", true);
  engine::Ref<EquipmentPackagePopup> self(this);
  Timer::DelayedCall(kOpenSeconds, [self] {
    if (!self) return;
    MenuManager* h = MenuManager::Instance();
    // Popup and hub are looked up again, since either may be gone when the delay ends.
    if (auto* card = h ? h->EquimentNewItemPopup.Get() : nullptr) {
      card->gameObject().SetActive(true);
      card->MoveOnscreen(false);
      card->Set(self->_currentItem, self->oldTotalIncomeVal, self->oldTotalSpeedVal);
    }
    self->MoveOffscreen(nullptr);
    if (self->openAnimation) self->openAnimation->gameObject().SetActive(false);
  }, this);
}
