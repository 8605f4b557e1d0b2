#pragma once
// The home catalogue ("Room"): furniture and decoration under the room's "Room/Item/<node>"
// objects, either their own children or templates created there.
#include "progression/submain_database_base.h"

class HomeDatabase : public _SubmainDatabase {
 public:
  static constexpr const char* kCatalogue = "Room";

  void InitDatabase() override;
  void Init() override;
  using _SubmainDatabase::SpawnDeco;
  void SpawnDeco(const ItemSetPtr& itemSet, int index, const std::string& name) override;
  void SyncTheCustomDatabase() override {}
  using _SubmainDatabase::CreateChangeItemIcon;
  void CreateChangeItemIcon(const std::string& key) override { CreateChangeItemIcon(key, Room::Home); }
  using _SubmainDatabase::UpdateChangeItemIcon;
  void UpdateChangeItemIcon() override { UpdateChangeItemIcon(Room::Home); }
  void RestoreSlot(const ItemSetPtr& itemSet) override { SelectedDeco(itemSet, itemSet->currentIndex); }
  // Index 0 switches the slot object off; any other shows that item.
  void SelectedDeco(const ItemSetPtr& itemSet, int index);
};
