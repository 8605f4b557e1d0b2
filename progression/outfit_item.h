/*
 * Holds a cell's scene references together with the outfit it stands for and the popup it reports
 * to.
 */
#pragma once
// One cell of the outfit page.
#include <memory>

#include "core/outfit_database.h"
#include "core/outfit_item_property.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/image.h"

class EquipmentPopup;

class OutfitItem : public engine::Component {
 public:
  // Any of these may stay unassigned; the code tests each before using it.
  engine::Ref<engine::GameObject> ownedParent, silhouetteParent, equippingIcon, selectingPanel;
  engine::Ref<engine::Image> ownedIcon, silhouetteIcon;

  // -1 means that no outfit has been set.
  int ID() const { return outfitSet_ ? outfitSet_->ID : -1; }
  const OutfitSet* Outfit() const { return outfitSet_.get(); }

  void Set(std::shared_ptr<OutfitSet> outfitSetSet, EquipmentPopup* equipmentPopup);
  void SetIconState(bool isOwned);
  void SetCellIcon(engine::Image* image, bool isSilhouetteAvatar);
  void CheckActiveEquippingIcon();
  void CheckingSelectingItem();
  void ItemClicked();

 private:
  engine::Ref<EquipmentPopup> popup_;
  // Shared ownership keeps the pointer returned by Outfit() valid for as long as this cell holds
  // the same outfit.
  std::shared_ptr<OutfitSet> outfitSet_;
  OutfitItemProperty itemData_;
};
