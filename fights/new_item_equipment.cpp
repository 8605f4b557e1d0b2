/*
 * Fills the popup rows by switching child objects and setting texts and pictures. Equipment and
 * gym bags share one row type and exclude each other through their two container objects, while
 * both row types pass dress-up items through the same ShowSubmain and ActivateGroup helpers.
 * Widgets that are not assigned are skipped.
 */
#include "fights/new_item_equipment.h"

#include "core/game_manager.h"
#include "core/resource_manager.h"
#include "progression/equipment_manager.h"

// A name that matches no object switches off the whole set.
void ActivateGroup(const std::vector<engine::Ref<engine::GameObject>>& groups, const std::string& group) {
  for (const auto& object : groups)
    if (object) object->SetActive(object->name() == group);
}

namespace {
void ShowSubmain(engine::Image* icon, engine::Text* name, const std::string& text, const std::string& path) {
  if (name) name->SetText(text);
  if (!icon) return;
  // Through the sprite cache; the picture's path stands for it when the cache cannot load it.
  GameManager* gm = GameManager::Instance();
  // A missing manager and a failed load end the same way, with a sprite that carries just the
  // path.
  const engine::Sprite* cached = gm && gm->ResourceManager ? gm->ResourceManager->LoadSprite(path) : nullptr;
  icon->sprite = cached ? *cached : engine::Sprite{path};
}
}  // namespace

void NewItemEquipment::SetNewEquipment(const EquipmentDataSet& dataSet) {
  if (equipmentObj) equipmentObj->SetActive(true);
  if (gymBagObj) gymBagObj->SetActive(false);
  if (m_name) m_name->SetText(dataSet.Name);
  const EquipmentManager* equipment = EquipmentManager::Instance();
  // Without the equipment manager the background keeps its colour, and the picture falls back to a
  // path: a thumbnail "glove" gives "Sprites/Equipment/glove".
  if (bg && equipment) bg->color = equipment->GetRarityColor(dataSet.Rarity);
  if (m_icon) m_icon->sprite = equipment ? equipment->LoadAvatar2D(dataSet.Thumbnail, false)
                                         : engine::Sprite{"Sprites/Equipment/" + dataSet.Thumbnail};
}

void NewItemEquipment::SetNewGymBag(int gymBagAmount) {
  if (equipmentObj) equipmentObj->SetActive(false);
  if (gymBagObj) gymBagObj->SetActive(true);
  if (txtGymBagAmount) txtGymBagAmount->SetText("x" + std::to_string(gymBagAmount));
}

void NewItemEquipment::SetNewSubmain(const std::string& name, const std::string& group, const std::string& path) {
  ShowSubmain(m_icon.Get(), m_name.Get(), name, path);
  ActiveGroup(group);
}

void NewItemSubmain::Set(const std::string& name, const std::string& group, const std::string& path) {
  ShowSubmain(m_icon.Get(), m_name.Get(), name, path);
  ActiveGroup(group);
}
