#pragma once
// One row of the new-item popup: a dress-up item, an equipment item or a number of gym bags.
#include <string>

#include "core/equipment_database.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class NewItemEquipment : public engine::Component {
 public:
  engine::Ref<engine::Text> txtName;
  engine::Ref<engine::Text> txtInfo;
  engine::Ref<engine::Image> imgIcon;

  void SetNewSubmain(const std::string& name, const std::string& group, const std::string& spritePath) {
    if (txtName) txtName->SetText(name);
    if (txtInfo) txtInfo->SetText(group);
    if (imgIcon) imgIcon->sprite = engine::Sprite{spritePath};
  }
  void SetNewEquipment(const EquipmentDataSet& item) {
    if (txtName) txtName->SetText(item.Name);
    if (txtInfo) txtInfo->SetText(item.Rarity);
    if (imgIcon) imgIcon->sprite = engine::Sprite{"Sprites/Equipment/" + item.Thumbnail};
  }
  void SetNewGymBag(int amount) {
    if (txtName) txtName->SetText("Gym bag");
    if (txtInfo) txtInfo->SetText("x" + std::to_string(amount));
  }
};
