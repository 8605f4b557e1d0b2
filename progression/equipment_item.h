#pragma once
// One cell of the equipment page: an owned item in the owned grid, or a catalogue row in its
// rarity zone (owned: showing the owned record; locked: a silhouette without action).
#include <functional>
#include <memory>

#include "core/equipment_database.h"
#include "core/equipment_item_property.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class EquipmentPopup;

enum class EquipmentItemType { Silhouette = 0, Owned = 1 };

class EquipmentItem : public engine::Component {
 public:
  static constexpr const char* PRICE_MAX = "Lv. Max";
  // One part per kind; the template sets them.
  struct Part {
    engine::Ref<engine::GameObject> parent;
    engine::Ref<engine::Image> bg, icon;
    engine::Ref<engine::GameObject> newLabel;
    engine::Ref<engine::Button> levelBtn;
    engine::Ref<engine::Text> levelTxt;
    engine::Ref<engine::GameObject> upgradeAlert, equippingIcon;
  };
  Part owned, silhouette;
  engine::Ref<engine::GameObject> silhouetteLockPanel;
  engine::Ref<engine::GameObject> selectingPanel;
  bool isCheckEquippingIcon = true;

  int ID() const { return itemData_.ID; }
  bool IsLocked() const { return equipmentItemType == EquipmentItemType::Silhouette && !silhouetteOwned; }
  const EquipmentItemProperty& ItemData() const { return itemData_; }
  const EquipmentDataSet* ItemSet() const { return itemSet_.get(); }

  void Set(EquipmentPopup* equipmentPopup, EquipmentItemType type, const EquipmentItemProperty& itemData, bool isOwned);
  void SetCellIcon(engine::Image* bg, engine::Image* icon, bool isSilhouetteAvatar);
  void UpdateLevelStatus();
  void CheckingNewLabel();
  void CheckingUpgradeable();
  void CheckActiveEquippingIcon();
  void CheckingSelectingItem();
  // Every refresh at once.
  void Refresh();
  void SetButtonAction(std::function<void()> action);
  void ItemClicked();

 private:
  // The record shown: the player state's for an owned item, else the cell's own.
  EquipmentItemProperty* Record();
  Part& Shown() { return equipmentItemType == EquipmentItemType::Owned ? owned : silhouette; }

  engine::Ref<EquipmentPopup> popup_;
  EquipmentDatabase::Row itemSet_;
  EquipmentItemProperty itemData_;
  bool silhouetteOwned = false;
  EquipmentItemType equipmentItemType = EquipmentItemType::Silhouette;
};
