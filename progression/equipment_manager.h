#pragma once
// The rules of the equipment and outfit economy: "config_equipment" and "config_outfit", unlock
// and upgrade prices, the per-level add-on step, rarity colours and card effects, the item
// pictures and the 3D models of the equipment camera, and the equipment badge count. It keeps no
// player data: ownership, levels, the worn item and the gym bags live in the player state.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/equipment_database.h"
#include "core/equipment_item_property.h"
#include "core/singleton.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/resources.h"

class EquipmentPopup;

class OutfitConfigItem {
 public:
  OutfitConfigItem() = default;
  OutfitConfigItem(std::string name, bool available, bool purchaseInShop, int priceDiamond)
      : name(std::move(name)), available(available), purchaseInShop(purchaseInShop), priceDiamond(priceDiamond) {}

  const std::string& Name() const { return name; }
  bool Available() const { return available; }
  bool PurchaseInShop() const { return purchaseInShop; }
  int PriceDiamond() const { return priceDiamond; }

 private:
  std::string name;
  bool available = false;
  bool purchaseInShop = false;
  int priceDiamond = 0;
};

class EquipmentManager : public Singleton<EquipmentManager> {
 public:
  static constexpr const char* AVATAR_PATH = "Prefabs/Icons";
  static constexpr const char* AVATAR_SILHOUETTE_PATH = "Prefabs/Icons/Silhouette";
  static constexpr const char* AVATAR_PATH_DEFAULT = "Prefabs/Icons/none";

  // Set with the scene.
  engine::Color commonColor{0.75f, 0.75f, 0.75f, 1}, uncommonColor{0.3f, 0.8f, 0.3f, 1}, rareColor{0.25f, 0.5f, 1, 1},
      epicColor{0.65f, 0.3f, 0.9f, 1}, legendaryColor{1, 0.7f, 0.1f, 1};
  engine::Ref<engine::GameObject> equipmentCamObj;
  engine::Ref<engine::GameObject> equipmentCamRootBase;
  // Handed over by the popup hub when it loads the screen.
  engine::Ref<::EquipmentPopup> EquipmentPopup;
  // 3D models already made, by thumbnail; never destroyed while the game runs.
  std::map<std::string, engine::Ref<engine::GameObject>> DictIcon3D;
  bool IsEnableAvatar3D = false;
  std::vector<OutfitConfigItem> OutfitConfigItems;
  int outfitDefaultPrice = 1000;

  float UncommonRatio() const { return ratios_.uncommon; }
  float RareRatio() const { return ratios_.rare; }
  float EpicRatio() const { return ratios_.epic; }
  float LegendaryRatio() const { return ratios_.legendary; }
  const EquipmentDatabase::GachaRatios& Ratios() const { return ratios_; }
  // 0-based item id the equipment tutorial gives.
  int First_unlock_item() const { return first_unlock_ - 1; }

  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr);

  // ---- Prices and checks ----
  int CalculatePriceUnlockItem() const;
  // The level is the player state's record of that id (the given record's when not owned).
  int CalculatePriceUpgradeItem(const EquipmentItemProperty& itemData) const;
  // Diamonds below the price; diamonds equal to it are enough.
  bool IsOutOfCoin(int price) const;
  bool CheckItemCanUpgrade(const EquipmentDataSet& itemSet, const EquipmentItemProperty& itemData) const;
  // (affordable and below the maximum, at the maximum level).
  std::pair<bool, bool> CheckTrainingItemUpgradeable(const EquipmentItemProperty& currentItem,
                                                     const EquipmentDataSet& itemSet) const;
  // The add-on one upgrade adds; 0 for an item that cannot be upgraded (a maximum level of 1 or less).
  static float CalculateAddOnPercentPerLevel(int maxLevel, float baseAddOn, float maxAddOn);
  // One upgrade of an owned record: level + 1 and each add-on + its step. False, and nothing
  // changed, at the maximum level. Diamonds are the caller's.
  static bool UpgradeRecord(EquipmentItemProperty& record, const EquipmentDataSet& itemSet);

  // ---- Looks ----
  engine::Color GetRarityColor(const std::string& equipmentItemRarity) const;
  // Card effect index: Uncommon 0, Rare 1, Epic 2, Legendary 3; -1 for Common or no rarity.
  static int RarityEffectIndex(const std::string& rarity);
  static void ActiveEquipmentCardEffect(const std::vector<engine::Ref<engine::GameObject>>& effectLst, int indexActive);
  engine::Sprite LoadAvatar2D(const std::string& avatarName, bool isSilhouetteAvatar) const;
  void ActiveEquipmentAvatar3DCam(bool isActive, const std::string& name = {});
  void GetAvatar3D(bool isActive, const std::string& name);
  // The model shown on the equipment camera ("" when none).
  std::string ShownAvatar3D() const;

  // ---- Badge ----
  bool GetGymBagNotification() const;
  std::pair<bool, int> GetTrainingEquipmentNotificationAmount() const;
  int CheckEquipmentNotification() const;

  // ---- Outfits ----
  // (available, purchaseInShop) of the first entry of that exact name; (false, false) without one.
  std::pair<bool, bool> CheckOutfitAvailable(const std::string& outfitName) const;
  int GetOutfitPurchasePrice(const std::string& outfitName) const;

  // ---- Reward items ----
  // A reward's item by its 1-based number: granted when the row exists and is not owned; else
  // the compensation diamonds are due (a missing row pays them as an owned one does).
  struct RewardItemGrant {
    EquipmentDatabase::Row item;
    int compensationDiamonds = 0;
  };
  static RewardItemGrant GrantRewardItem(int itemNumber, int compensationDiamonds, const std::string& position);

 protected:
  void Awake() override;

 private:
  EquipmentDatabase::GachaRatios ratios_;
  int first_unlock_ = 12;  // 1-based, as configured and cached
  int unlockFirstParam = 60, unlockSecondParam = 40, unlockFirstItemPrice = 80;
  int upgradeFirstParam = 2, upgradeSecondParam = 10, upgradeFirstItemPrice = 12;
};
