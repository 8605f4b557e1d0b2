#pragma once
// The list of items the player has just received: dress-up items, equipment and gym bags.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/equipment_database.h"
#include "core/submain_database.h"
#include "ui/confirm_popup_menu.h"

class NewItemPopupMenu : public ConfirmPopupMenu {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/newItemPopup";
  static constexpr const char* kSubmainIconFolder = "Sprites/Submain/_Options/C1/";
  static constexpr const char* kDefaultSubmainIcon = "Default";

  engine::Ref<engine::GameObject> m_content;
  // Row templates: resource paths instantiated under m_content.
  std::string m_templateSubmain = "Prefabs/Popup/newItemRow";
  std::string m_templateEquipment = "Prefabs/Popup/newItemRow";

  using Finished = std::function<void(const std::vector<engine::GameObject*>&)>;
  // Rows in order: dress-up items, equipment, then one gym-bag row when bags > 0. The rows of an
  // earlier opening are removed first, so rows never pile up when the popup was closed otherwise.
  void Set(const std::vector<std::shared_ptr<SubmainItemDataSet>>& submainItems,
           const std::vector<EquipmentDatabase::Row>& equipmentItems, int gymBagReceivedAmount, Finished finished);
  void OnOK() override;
  const std::vector<engine::Ref<engine::GameObject>>& Items() const { return _items; }

  // The dress-up icon's resource path; an item name that would leave the folder gives the default.
  static std::string SubmainIconPath(const std::string& item);

  static void RegisterTemplate(engine::Engine& engine);

 private:
  engine::GameObject* AddRow(const std::string& templatePath);
  Finished _finished;
  std::vector<engine::Ref<engine::GameObject>> _items;
};
