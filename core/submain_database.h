#pragma once
// The dress-up room's data: its level curve with the fight boosts of each room level, and the
// catalogue of items for the "Dress-up", "Make-up" and "Room" screens.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/asset_bundle.h"

struct SubmainLevelDataSet {
  int _id = 0;            // the room level
  int Exp = 0;            // experience needed at this level to reach the next
  int DamageBooster = 0;  // percent
  int HealthBooster = 0;  // percent
};

struct SubmainItemDataSet {
  int ID = 0;
  std::string Name;
  std::string Item;   // asset name
  std::string Map;    // room object that shows the item's slot (may be empty)
  std::string Node;   // decoration slot
  std::string Group;  // "Dress-up", "Make-up" or "Room"
  int Price = 0;      // coins
  int Exp = 0;        // room experience when bought
  bool Purchased = false;  // set by the room screens
  bool Unlocked = false;   // set by the room screens
};

class SubmainDatabase {
 public:
  // Items keyed by id, in document order.
  using ItemList = std::vector<std::pair<int, std::shared_ptr<SubmainItemDataSet>>>;

  static void LoadDatabase(const std::string& name, const AssetBundle* bundle, std::function<void()> finish = nullptr);

  static std::shared_ptr<SubmainLevelDataSet> GetLevel(int id);
  // The row of a room level, or the last row for a level past the table's end (a table replaced
  // under a save): the room's bar and the fight boosters keep working there.
  static std::shared_ptr<SubmainLevelDataSet> GetLevelCapped(int id);
  // The percentages the fights use at a room level; 0 without any row.
  static int DamageBoosterPercent(int level);
  static int HealthBoosterPercent(int level);
  static ItemList GetItems(const std::string& group);
  static std::vector<std::shared_ptr<SubmainItemDataSet>> GetNodeItems(const std::string& node);
  static std::shared_ptr<SubmainItemDataSet> GetItem(const std::string& node, int index);
  static std::shared_ptr<SubmainItemDataSet> GetItem(const std::string& itemName);
  static std::shared_ptr<SubmainItemDataSet> GetItem(int id);

  static const std::vector<std::shared_ptr<SubmainLevelDataSet>>& Levels() { return _submainLevel; }
  static const std::vector<std::shared_ptr<SubmainItemDataSet>>& Items() { return _submainItem; }

 private:
  static bool Parse(const std::string& text);
  static inline std::vector<std::shared_ptr<SubmainLevelDataSet>> _submainLevel;
  static inline std::vector<std::shared_ptr<SubmainItemDataSet>> _submainItem;
};
