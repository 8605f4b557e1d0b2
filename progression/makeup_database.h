#pragma once
// The make-up catalogue: textures of the character's face from texture sets ("set.property" in
// an item's map), or templates as dress-up shows them.
#include "progression/submain_database_base.h"

class MakeupDatabase : public _SubmainDatabase {
 public:
  static constexpr const char* kCatalogue = "Make-up";

  // Set name -> texture set; the scene supplies the real sets.
  EconomyMaterialDictionary economyMaterial{{"Face", MaterialSet{}}};

  void InitDatabase() override;
  void Init() override;
  using _SubmainDatabase::SpawnDeco;
  void SpawnDeco(const ItemSetPtr& itemSet, int index, const std::string& name) override;
  using _SubmainDatabase::CreateChangeItemIcon;
  void CreateChangeItemIcon(const std::string& key) override { CreateChangeItemIcon(key, Room::Makeup); }
  using _SubmainDatabase::UpdateChangeItemIcon;
  void UpdateChangeItemIcon() override { UpdateChangeItemIcon(Room::Makeup); }
  // The set named `key`, else the one named by the part before its first point.
  const MaterialSet* GetMaterialSet(const std::string& key) const override;
};
