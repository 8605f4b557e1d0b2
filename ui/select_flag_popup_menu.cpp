/*
 * Lets the player pick one flag from cells that are paired with the flag list by index. BuildCells
 * does its work once, from Awake or from a later OnSetup, and fits the number of cells to the
 * list; each OnSetup then binds the cells again and preselects one. OnSelectFlag keeps curFlag as
 * the single selection, and OnClickConfirm passes that cell's sprite to the stored callback.
 */
#include "ui/select_flag_popup_menu.h"

#include <algorithm>
#include <cctype>

#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "fights/flag_item.h"

// Compares from the last character backwards, so "US" matches "Sprites/Flags/flags_us". A code
// longer than the name is turned down first, because std::equal would otherwise read past the
// name's start. The result points into `flags` and is valid only while that vector is left
// unchanged.
const engine::Sprite* SelectFlagPopupMenu::FlagOf(const std::vector<engine::Sprite>& flags, const std::string& code) {
  const auto endsWith = [&code](const std::string& text) {
    if (code.empty() || code.size() > text.size()) return false;
    return std::equal(code.rbegin(), code.rend(), text.rbegin(), [](char a, char b) {
      // The casts matter because std::tolower is undefined for a negative char other than EOF.
      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
  };
  for (const engine::Sprite& flag : flags)
    if (endsWith(flag.name)) return &flag;
  return nullptr;
}

const engine::Sprite* SelectFlagPopupMenu::ShownFlagOf(const std::vector<engine::Sprite>& flags,
                                                       const std::string& code) {
  const engine::Sprite* flag = FlagOf(flags, code);
  // Groups as (flag || flags.empty()) ? flag : first. With an empty list `flag` is already
  // nullptr, and front() must not be called on it.
  return flag || flags.empty() ? flag : &flags.front();
}

std::string SelectFlagPopupMenu::FlagCode(const engine::Sprite& flag) {
  // Gives "us" for "Sprites/Flags/flags_us"; the size test keeps size() - 2 from wrapping around
  // on a shorter name.
  return flag.name.size() >= 2 ? flag.name.substr(flag.name.size() - 2) : std::string();
}

std::vector<engine::Sprite> SelectFlagPopupMenu::DefaultFlags() {
  std::vector<engine::Sprite> flags;
  // The order counts: it is the display order, and "us" in front is what ShownFlagOf falls back to
  // with this list.
  for (const char* code : {"us", "gb", "de", "fr", "vn", "jp", "br", "ag"})
    flags.push_back({std::string("Sprites/Flags/flags_") + code});
  return flags;
}

void SelectFlagPopupMenu::Awake() {
  ConfirmPopupMenu::Awake();
  BuildCells();
}

void SelectFlagPopupMenu::BuildCells() {
  // built_ is set only once transContent exists, so a call made too early leaves the work to the
  // next one.
  if (built_ || !transContent) return;
  built_ = true;
  lsFlagItems.clear();
  std::vector<engine::GameObject*> children;
  for (const auto& child : transContent->children())
    if (child) children.push_back(child.get());
  for (std::size_t i = 0; i < children.size(); ++i) {
    // With 3 flags and 4 children, the child at index 3 is hidden and gets no entry in
    // lsFlagItems.
    if (i >= lsSpriteFlags.size()) {
      children[i]->SetActive(false);
      continue;
    }
    if (auto* cell = children[i]->GetComponent<FlagItem>()) lsFlagItems.emplace_back(cell);
  }
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  // Goes on where the existing children end: with 4 layout cells and the 8 default flags, i runs
  // from 4 to 7 and adds four cells.
  for (std::size_t i = children.size(); i < lsSpriteFlags.size() && engine; ++i) {
    engine::GameObject* go = engine->resources().Instantiate(templateFlag, transContent.Get());
    if (FlagItem* cell = go ? go->GetComponent<FlagItem>() : nullptr) lsFlagItems.emplace_back(cell);
  }
}

void SelectFlagPopupMenu::OnSetup(const engine::Sprite* spriteFlag, std::function<void(const engine::Sprite*)> confirm) {
  BuildCells();
  // Dropped first, so that a selection from an earlier opening cannot be confirmed when
  // `spriteFlag` is null or unknown.
  curFlag = nullptr;
  for (std::size_t i = 0; i < lsFlagItems.size() && i < lsSpriteFlags.size(); ++i)
    if (FlagItem* cell = lsFlagItems[i].Get()) cell->OnSetupItem(lsSpriteFlags[i], this);
  if (spriteFlag) {
    const auto at = std::find(lsSpriteFlags.begin(), lsSpriteFlags.end(), *spriteFlag);
    // The distance to the match is also the cell's index. It is checked against lsFlagItems as
    // well, which can be shorter than the flag list when a cell could not be made.
    const auto index = static_cast<std::size_t>(at - lsSpriteFlags.begin());
    if (at != lsSpriteFlags.end() && index < lsFlagItems.size() && lsFlagItems[index])
      lsFlagItems[index]->OnSelectFlag(true);
  }
  onConfirm = std::move(confirm);
}

void SelectFlagPopupMenu::OnSelectFlag(FlagItem* selected) {
  // Selecting the current cell again must not switch it off, hence the comparison.
  if (curFlag && curFlag.Get() != selected) curFlag->OnSelectFlag(false);
  curFlag = selected;
}

void SelectFlagPopupMenu::OnClickConfirm() {
  const FlagItem* cell = curFlag.Get();
  const engine::Sprite* chosen = cell && cell->FlagSprite() ? &*cell->FlagSprite() : nullptr;
  if (onConfirm) onConfirm(chosen);
  MoveOffscreen();
}

void SelectFlagPopupMenu::RegisterTemplate(engine::Engine& engine) {
  // BuildCells instantiates cells by the path in templateFlag, so the cell template is registered
  // along with the popup.
  FlagItem::RegisterTemplate(engine);
  engine.resources().RegisterTemplate(kTemplatePath, [](engine::GameObject& root) {
    using engine::GameObject;
    engine::RectOf(root).Stretch();
    auto* popup = root.AddComponent<SelectFlagPopupMenu>();
    engine::Ref<SelectFlagPopupMenu> ref(popup);
    GameObject::Create("Title", &root)->AddComponent<engine::Text>()->SetText("SELECT FLAG");
    popup->lsSpriteFlags = DefaultFlags();
    popup->templateFlag = FlagItem::kTemplatePath;
    popup->transContent = GameObject::Create("Flags", &root);
    // The layout carries a few cells; the rest are made when the popup is created.
    for (int i = 0; i < 4; ++i) FlagItem::Build(*GameObject::Create("FlagItem", popup->transContent.Get()));
    auto button = [&root](const char* name, const char* caption, std::function<void()> press) {
      GameObject* go = GameObject::Create(name, &root);
      auto* b = go->AddComponent<engine::Button>();
      GameObject::Create("Label", go)->AddComponent<engine::Text>()->SetText(caption);
      b->onClick.Add(std::move(press));
    };
    button("ConfirmFlag", "CONFIRM", [ref] {
      if (ref) ref->OnClickConfirm();
    });
    button("CloseFlag", "X", [ref] {
      if (ref) ref->OnBack();
    });
  });
}
