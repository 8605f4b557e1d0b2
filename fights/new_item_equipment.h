#pragma once
// The rows of the new-item popup: a new equipment item (name, rarity colour, picture), a number
// of gym bags, or a new dress-up item (picture, name and the mark of its group).
#include <string>
#include <vector>

#include "core/equipment_database.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// Shows exactly the group object named `group`.
void ActivateGroup(const std::vector<engine::Ref<engine::GameObject>>& groups, const std::string& group);

class NewItemEquipment : public engine::Component {
 public:
  engine::Ref<engine::GameObject> equipmentObj;
  engine::Ref<engine::Text> m_name;
  engine::Ref<engine::Image> bg;
  engine::Ref<engine::Image> m_icon;
  engine::Ref<engine::GameObject> gymBagObj;
  engine::Ref<engine::Text> txtGymBagAmount;
  std::vector<engine::Ref<engine::GameObject>> m_groups;  // one per dress-up group, named by it

  void SetNewEquipment(const EquipmentDataSet& dataSet);
  void SetNewGymBag(int gymBagAmount);
  void SetNewSubmain(const std::string& name, const std::string& group, const std::string& path);
  void ActiveGroup(const std::string& group) { ActivateGroup(m_groups, group); }
};

class NewItemSubmain : public engine::Component {
 public:
  engine::Ref<engine::Image> m_icon;
  engine::Ref<engine::Text> m_name;
  std::vector<engine::Ref<engine::GameObject>> m_groups;

  void Set(const std::string& name, const std::string& group, const std::string& path);
  void ActiveGroup(const std::string& group) { ActivateGroup(m_groups, group); }
  engine::Image* M_icon() const { return m_icon.Get(); }
  engine::Text* M_name() const { return m_name.Get(); }
};
