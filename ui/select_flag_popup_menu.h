#pragma once
// The flag picker: one cell per flag, one selected at a time; confirm hands the selected flag back.
#include <functional>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "ui/confirm_popup_menu.h"

namespace engine {
class Engine;
}  // namespace engine

class FlagItem;

class SelectFlagPopupMenu : public ConfirmPopupMenu {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/selectFlagPopup";

  // Every flag, in display order; set on the template.
  std::vector<engine::Sprite> lsSpriteFlags;
  std::vector<engine::Ref<FlagItem>> lsFlagItems;
  engine::Ref<engine::GameObject> transContent;
  // The cell template's path.
  std::string templateFlag;

  // Selects the cell of `spriteFlag`; a flag not in the list selects none.
  void OnSetup(const engine::Sprite* spriteFlag, std::function<void(const engine::Sprite*)> confirm);
  void OnSelectFlag(FlagItem* selected);
  // Hands back the selected flag (nullptr when none is) and closes.
  void OnClickConfirm();
  FlagItem* CurrentFlag() const { return curFlag.Get(); }

  // The two-letter code at the end of a flag sprite's name; empty when the name is shorter.
  static std::string FlagCode(const engine::Sprite& flag);
  // The flag whose sprite name ends with `code`, any case ("flags" holds most codes, so a plain
  // "contains" would match the first flag); nullptr when none does.
  static const engine::Sprite* FlagOf(const std::vector<engine::Sprite>& flags, const std::string& code);
  // The same, an unknown code showing the first flag (nullptr only without flags).
  static const engine::Sprite* ShownFlagOf(const std::vector<engine::Sprite>& flags, const std::string& code);
  // The flags the profile and the picker offer.
  static std::vector<engine::Sprite> DefaultFlags();
  static void RegisterTemplate(engine::Engine& engine);

 protected:
  void Awake() override;

 private:
  // One cell per flag: spare children of the content are hidden, missing ones are created.
  void BuildCells();
  engine::Ref<FlagItem> curFlag;
  std::function<void(const engine::Sprite*)> onConfirm;
  bool built_ = false;
};
