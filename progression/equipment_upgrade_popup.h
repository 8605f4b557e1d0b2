/*
 * Declares the popup that shows a single owned equipment item and offers to upgrade it, by a paid
 * or a free button, or to equip it. Set receives the item's data along with the EquipmentItem it
 * belongs to, and both are kept in private fields for the button handlers, which take no item
 * argument.
 */
#pragma once
// The single-item upgrade and equip view of one owned item (the hub's DisplayEquipmentUpgradePopup).
#include <string>
#include <vector>

#include "core/equipment_database.h"
#include "core/equipment_item_property.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/popup_menu.h"

class EquipmentItem;

class EquipmentUpgradePopup : public PopupMenu {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/EquipmentUpgradePopup";
  // The size tag closes right after the sprite, so a price appended to this string keeps the
  // label's own text size.
  static constexpr const char* PRICE_STRUCTURE = "<size=110><sprite=0></size>";
  static constexpr float kCloseAfterEquipSeconds = 0.5f;

  engine::Ref<engine::Text> itemName, rareType, itemLevel, currentIncomeAddOn, nextLevelIncomeAddOnReview,
      currentSpeedAddOn, nextLevelSpeedAddOnReview, upgradePrice, equippedTxt;
  engine::Ref<engine::Image> rarityBG, itemAvatar3D, itemAvatar2D;
  engine::Ref<engine::GameObject> btnUpgradeNoticed, equipNotedIcon, soundEffectUpgrade, boxAppearAnim;
  engine::Ref<engine::Button> upgradeBtn, upgradeBtnFree, equipBtn;
  std::vector<engine::Ref<engine::GameObject>> effects;

  void Set(const EquipmentDataSet& itemSet, EquipmentItem* equipmentItem, bool isFirstTimeOpen);
  void UpdateUpgradeItemPopup(const EquipmentDataSet& itemSet);
  void EquippedStatus(bool isFirstTimeOpen);
  void UpgradeItem();
  void UpgradeItemFree();
  void EquipTool();
  void OnBack() override;
  void CheckTutorial(bool isInTutorial);
  void HideEquipToolBtn();

 private:
  engine::Routine C_ClosePopupAfterEquipTool();
  EquipmentItemProperty* Record() const;
  void AfterUpgrade();

  // Held by value, so the popup keeps its own copy and not a reference to the caller's data.
  EquipmentDataSet item;
  engine::Ref<EquipmentItem> _equipmentItem;
  int upgradeItemPrice = 0;
  bool isHasUpgradeItem = false;
  engine::RoutineId closeRoutine_{};
};
