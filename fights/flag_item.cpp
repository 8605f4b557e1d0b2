/*
 * Builds one cell of the flag picker and keeps its selected state. Build creates the children and
 * wires the click, OnSetupItem then gives the cell its flag and its picker, and a click goes
 * through OnSelectFlag to that picker.
 */
#include "fights/flag_item.h"

#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "ui/select_flag_popup_menu.h"

// Clears the selection directly, without telling the picker, so a cell can be set up again for
// another flag. A flag without a code leaves the object's name unchanged.
void FlagItem::OnSetupItem(const engine::Sprite& flagSprite, SelectFlagPopupMenu* parent) {
  sprite_ = flagSprite;
  parent_ = parent;
  if (icon) {
    icon->sprite = flagSprite;
    icon->SetNativeSize();
  }
  const std::string code = SelectFlagPopupMenu::FlagCode(flagSprite);
  if (!code.empty()) gameObject().SetName("Flag_" + code);
  selected_ = false;
  if (selectMarker) selectMarker->SetActive(false);
}

// Only selecting is reported. Clearing a cell stays local, so the picker can deselect other cells
// from its handler without being called back.
void FlagItem::OnSelectFlag(bool isSelected) {
  selected_ = isSelected;
  if (selectMarker) selectMarker->SetActive(isSelected);
  if (isSelected && parent_) parent_->OnSelectFlag(this);
}

FlagItem* FlagItem::Build(engine::GameObject& root) {
  using engine::GameObject;
  auto* item = root.AddComponent<FlagItem>();
  // The click handler outlives this call and checks the reference before using the cell.
  engine::Ref<FlagItem> ref(item);
  item->button = root.AddComponent<engine::Button>();
  item->button->onClick.Add([ref] {
    if (ref) ref->OnSelectFlag(true);
  });
  item->icon = GameObject::Create("icon_flag", &root)->AddComponent<engine::Image>();
  item->selectMarker = GameObject::Create("Select", &root);
  GameObject::Create("Text", item->selectMarker.Get())->AddComponent<engine::Text>()->SetText("selected");
  item->selectMarker->SetActive(false);
  return item;
}

void FlagItem::RegisterTemplate(engine::Engine& engine) {
  engine.resources().RegisterTemplate(kTemplatePath, [](engine::GameObject& root) { Build(root); });
}
