#pragma once
// The dress-up catalogue: clothes and accessories snapped onto the room character's bones or
// placed under their map object; its node "Bag" raises the character's left-hand layer.
#include "progression/submain_database_base.h"

class DressupDatabase : public _SubmainDatabase {
 public:
  static constexpr const char* kCatalogue = "Dress-up";
  static constexpr const char* kCharacter = "Character_Sub/Avatar";

  void InitDatabase() override;
  void Init() override;
  using _SubmainDatabase::SpawnDeco;
  void SpawnDeco(const ItemSetPtr& itemSet, int index, const std::string& name) override;
  using _SubmainDatabase::CreateChangeItemIcon;
  void CreateChangeItemIcon(const std::string& key) override { CreateChangeItemIcon(key, Room::Dressup); }
  using _SubmainDatabase::UpdateChangeItemIcon;
  void UpdateChangeItemIcon() override { UpdateChangeItemIcon(Room::Dressup); }
};
