/*
 * Fills the popup with a row per received item and hands the rows to a callback when the player
 * confirms. Set drops the rows of the last opening and builds new ones through AddRow, which
 * records each in _items. OnOK later gathers the rows that still exist and passes them on.
 * RegisterTemplate supplies the row and popup layouts that are looked up by path.
 */
#include "ui/new_item_popup_menu.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/ui.h"
#include "fights/new_item_equipment.h"

std::string NewItemPopupMenu::SubmainIconPath(const std::string& item) {
  // The name is appended to a folder path, so whatever could lead out of that folder is refused.
  // "hat" gives "Sprites/Submain/_Options/C1/hat", while "../hat" or an empty name gives the same
  // folder with "Default". The empty test comes first because item[0] is read at the end.
  const bool safe = !item.empty() && item.find("..") == std::string::npos && item.find('/') == std::string::npos &&
                    item.find('\\') == std::string::npos && item.find(':') == std::string::npos && item[0] != '~';
  if (!safe) {
    engine::Log::Warning("[NewItemPopupMenu] Item icon name '{}' is not a plain name; the default icon shows", item);
    return std::string(kSubmainIconFolder) + kDefaultSubmainIcon;
  }
  return std::string(kSubmainIconFolder) + item;
}

engine::GameObject* NewItemPopupMenu::AddRow(const std::string& templatePath) {
  engine::GameObject* parent = m_content ? m_content.Get() : &gameObject();
  engine::GameObject* row = engine::Engine::Current().resources().Instantiate(templatePath, parent);
  // A bare row stands in when the template gives none, so callers can use the result without a
  // null test; they test for the cell component instead and leave such a row unfilled.
  if (!row) row = engine::GameObject::Create("Row", parent);
  _items.emplace_back(row);
  return row;
}

void NewItemPopupMenu::Set(const std::vector<std::shared_ptr<SubmainItemDataSet>>& submainItems,
                           const std::vector<EquipmentDatabase::Row>& equipmentItems, int gymBagReceivedAmount,
                           Finished finished) {
  _finished = std::move(finished);
  // Rows are destroyed before the list is cleared, since the list is what leads to them.
  for (auto& row : _items)
    if (row) engine::Destroy(row.Get());
  _items.clear();
  for (const auto& item : submainItems) {
    // Null entries are dropped before AddRow, so they leave no blank row.
    if (!item) continue;
    if (auto* cell = AddRow(m_templateSubmain)->GetComponent<NewItemEquipment>())
      cell->SetNewSubmain(item->Name, item->Group, SubmainIconPath(item->Item));
  }
  for (const auto& item : equipmentItems) {
    if (!item) continue;
    if (auto* cell = AddRow(m_templateEquipment)->GetComponent<NewItemEquipment>()) cell->SetNewEquipment(*item);
  }
  if (gymBagReceivedAmount > 0)
    if (auto* cell = AddRow(m_templateEquipment)->GetComponent<NewItemEquipment>()) cell->SetNewGymBag(gymBagReceivedAmount);
}

void NewItemPopupMenu::OnOK() {
  // A tap while the input guard runs is ignored and keeps the callback for a later one.
  if (_timeRemaining > 0) return;
  ConfirmPopupMenu::OnOK();
  if (!_finished) return;
  // The callback is taken out and the member emptied before the call, so it runs once per Set, and
  // a Set made from inside it keeps its own new callback.
  auto finished = std::move(_finished);
  _finished = nullptr;
  std::vector<engine::GameObject*> rows;
  for (auto& row : _items)
    if (row) rows.push_back(row.Get());
  finished(rows);
}

void NewItemPopupMenu::RegisterTemplate(engine::Engine& engine) {
  engine.resources().RegisterTemplate("Prefabs/Popup/newItemRow", [](engine::GameObject& root) {
    auto* cell = root.AddComponent<NewItemEquipment>();
    cell->m_name = engine::GameObject::Create("Name", &root)->AddComponent<engine::Text>();
    cell->m_icon = engine::GameObject::Create("Icon", &root)->AddComponent<engine::Image>();
    cell->equipmentObj = engine::GameObject::Create("Equipment", &root);
    cell->bg = engine::GameObject::Create("Background", cell->equipmentObj.Get())->AddComponent<engine::Image>();
    cell->gymBagObj = engine::GameObject::Create("GymBag", &root);
    cell->txtGymBagAmount = engine::GameObject::Create("Amount", cell->gymBagObj.Get())->AddComponent<engine::Text>();
    // The group marks start hidden, and their order here is their order in m_groups.
    for (const char* group : {"Dress-up", "Make-up", "Room"}) {
      engine::GameObject* mark = engine::GameObject::Create(group, &root);
      mark->AddComponent<engine::Text>()->SetText(group);
      mark->SetActive(false);
      cell->m_groups.emplace_back(mark);
    }
  });
  engine.resources().RegisterTemplate(kTemplatePath, [](engine::GameObject& root) {
    engine::RectOf(root).Stretch();
    auto* popup = root.AddComponent<NewItemPopupMenu>();
    engine::GameObject::Create("Title", &root)->AddComponent<engine::Text>()->SetText("NEW ITEMS");
    popup->m_content = engine::GameObject::Create("Content", &root);
    auto* ok = engine::GameObject::Create("OK", &root)->AddComponent<engine::Button>();
    engine::Ref<NewItemPopupMenu> ref(popup);
    ok->onClick.Add([ref] {
      if (ref) ref->OnOK();
    });
  });
}
