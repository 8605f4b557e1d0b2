#pragma once
// The catalogue of training equipment: names, pictures, free or paid, rarity and the income and
// speed add-ons at the first and last upgrade level. Ownership lives in the player state; every
// grant goes through GameState::AddNewEquipmentItem.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/asset_bundle.h"

class GameState;

enum class EquipmentItemRarity { Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4 };
std::string_view ToString(EquipmentItemRarity rarity);
std::optional<EquipmentItemRarity> ParseEquipmentItemRarity(std::string_view text);

class EquipmentDataSet {
 public:
  int ID = 0;  // 0-based; players and analytics see ID + 1
  std::string Name;
  std::string Thumbnail;  // picture, tool template and the worn-item key
  std::string Type;       // exactly "free" for an item only ever given away
  std::string Rarity;     // an EquipmentItemRarity name
  float Base_income = 0;
  float Base_speed = 0;
  float Max_income = 0;
  float Max_speed = 0;
  int Max_level_upgrade = 0;

  bool IsFree() const { return Type == "free"; }
};

class EquipmentDatabase {
 public:
  using Row = std::shared_ptr<EquipmentDataSet>;
  using RowList = std::vector<Row>;

  // The gym-bag draw ratios; the equipment manager passes its configured ones.
  struct GachaRatios {
    float uncommon = 0.7f;
    float rare = 0.19f;
    float epic = 0.1f;
    float legendary = 0.01f;
  };

  // Reports an unlock: (position, item id, name, rarity, is the equipment tab). The default logs
  // the "equipment_unlock" line; start-up points it at the analytics manager.
  using UnlockReporter =
      std::function<void(const std::string& position, int id, const std::string& name, const std::string& rarity,
                         bool isEquipmentTab)>;
  static void SetUnlockReporter(UnlockReporter reporter);

  static void LoadEquipmentDatabase(const std::string& name, const AssetBundle* bundle,
                                    std::function<void()> finish = nullptr);

  static Row GetEquipmentItem(int id);
  static const RowList& GetAllEquipmentItems() { return equipmentDB; }
  static RowList GetAllPaidEquipmentItems();
  static RowList GetAllEquipmentItemsWithRarity(EquipmentItemRarity rarity);
  static bool IsOwnedAndMaxLevelAllEquipment();
  static RowList GetAllEquipmentAvailable();
  static RowList GetAllEquipmentLockedAvailable();
  static RowList GetAllEquipmentFreeAvailable();
  // Grants the not-owned "free" row of that id; nullptr (nothing granted) otherwise.
  static Row GetEquipmentFreeWithIndex(int id);
  // Grants the not-owned row of that id, of any type; nullptr when missing or owned.
  static Row AddEquipmentWithIndex(int id, bool sendEvent, const std::string& position);
  // One gym-bag draw: the granted row, or nullptr when nothing was drawn.
  static Row GachaProcess();
  static Row GachaProcess(const GachaRatios& ratios);
  static int GetExactItemID(int id) { return id + 1; }

 private:
  static RowList CheckGachaCollection(EquipmentItemRarity rarity);
  static Row CheckingGachaResultAndUpdateItem(EquipmentItemRarity rarity);
  static GameState* State();
  static bool IsOwned(int id);
  static void Grant(const EquipmentDataSet& row);
  static bool Parse(const std::string& text);

  static inline RowList equipmentDB;  // document order
};
