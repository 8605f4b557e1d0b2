/*
 * Ties the shared submain database to the dress-up catalogue and, between creating the slots and
 * showing the choices, looks up the avatar's animator and left-hand layer.
 */
#include "progression/dressup_database.h"

void DressupDatabase::InitDatabase() {
  _catalogue = kCatalogue;
  _SubmainDatabase::InitDatabase();
}

void DressupDatabase::Init() {
  InitCharacterSlots(false);
  if (engine::GameObject* avatar = FindInRoom(kCharacter)) {
    SubMainAnim = avatar->GetComponent<engine::Animator>();
    // Without an animator the index is -1.
    LeftHandLayerIndex = SubMainAnim ? SubMainAnim->GetLayerIndex(kLeftHandLayer) : -1;
  }
  ShowDefaultsAndChoices();
}

void DressupDatabase::SpawnDeco(const ItemSetPtr& itemSet, int index, const std::string& name) {
  SpawnTemplateDeco(itemSet, index, name, false);
}
