#pragma once
// The item card after a gym bag: the item's name, rarity, picture, its own add-ons and the
// room's sums counting up from before the item to after it.
#include <string>
#include <vector>

#include "core/equipment_database.h"
#include "engine/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/popup_menu.h"

class EquipmentUnlockItemPopup : public PopupMenu {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/EquipmentUnlockPopup";
  static constexpr float kCountSeconds = 1.5f;
  static constexpr float kContinueSeconds = 2;

  engine::Ref<engine::Text> itemName, rareType, currentIncomeAddOn, currentSpeedAddOn, totalIncomeAddOn, addonIncomeAddOn,
      totalSpeedAddOn, addonSpeedAddOn;
  engine::Ref<engine::Image> rarityBG, itemAvatar3D, itemAvatar2D;
  engine::Ref<engine::GameObject> continueTxt, continueBtn;
  // Uncommon, Rare, Epic, Legendary.
  std::vector<engine::Ref<engine::GameObject>> effects;

  void Set(const EquipmentDataSet& itemSet, float oldTotalIncomeVal, float oldTotalSpeedVal);
  void AnimateNumber(float fromValue, float target, float duration, engine::Text* goTxt, bool isMainStat);
  static void UpdateNumber(float value, engine::Text* goTxt, bool isMainStat);
  void ActiveContinueBtn(bool isActive);
  void OnBack() override;

};
