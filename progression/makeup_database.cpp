/*
 * Shows make-up as a texture when the slot's map leads to a texture set, and as a template
 * otherwise. Both ways take their slots from the base class's character setup in Init.
 */
#include "progression/makeup_database.h"

void MakeupDatabase::InitDatabase() {
  _catalogue = kCatalogue;
  _SubmainDatabase::InitDatabase();
}

void MakeupDatabase::Init() {
  InitCharacterSlots(true);
  ShowDefaultsAndChoices();
}

const MaterialSet* MakeupDatabase::GetMaterialSet(const std::string& key) const {
  if (const auto it = economyMaterial.find(key); it != economyMaterial.end()) return &it->second;
  // "Face._Tint" is tried whole, then as "Face"; without a point this repeats the first lookup.
  if (const auto it = economyMaterial.find(key.substr(0, key.find('.'))); it != economyMaterial.end()) return &it->second;
  return nullptr;
}

void MakeupDatabase::SpawnDeco(const ItemSetPtr& itemSet, int index, const std::string& name) {
  if (GetMaterialSet(itemSet->map)) {
    ApplyTexture(itemSet, index);
    SafeAdd(itemSet, name, itemSet->go.Get());
    return;
  }
  SpawnTemplateDeco(itemSet, index, name, true);
}
