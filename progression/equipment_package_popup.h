#pragma once
// The gym-bag opening: a bag the player taps open once per showing; 2 s later the item card
// (EquipmentUnlockItemPopup, kept in the popup hub's slot) shows the new item.
#include <map>
#include <string>

#include "core/equipment_database.h"
#include "engine/animator.h"
#include "engine/ref.h"
#include "ui/popup_menu.h"

class EquipmentPackagePopup : public PopupMenu {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/EquipmentPackagePopup";
  static constexpr float kOpenSeconds = 2;
  using FxDictionary = std::map<std::string, engine::Ref<engine::GameObject>>;

  engine::Ref<engine::Animator> openAnimation;
  FxDictionary _rarityEffects;

  void Set(const EquipmentDataSet& itemData, float oldTotalIncomeVal, float oldTotalSpeedVal, engine::Transform* popupTransform);
  void MoveOnscreen(bool autokill = false) override;
  void UpdateRarityEffect(const std::string& rarity);
  void OnOpenPackage();
  const EquipmentDataSet& CurrentItem() const { return _currentItem; }

 private:
  void RestartAnimator();

  EquipmentDataSet _currentItem;
  float oldTotalIncomeVal = 0, oldTotalSpeedVal = 0;
  engine::Transform* popupTransform = nullptr;
  bool _isClicked = false;
};
