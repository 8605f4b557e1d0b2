#pragma once
// The name editor: the fighter's name and flag. A name longer than the limit, or one holding
// control characters, cannot be confirmed; an empty or blank one is stored as "ROOKIE".
#include <functional>
#include <string>

#include "engine/event.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "ui/confirm_popup_menu.h"

namespace engine {
class Engine;
}  // namespace engine

class EditNamePopupMenu : public ConfirmPopupMenu {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/EditNamePopup";
  static constexpr const char* kFallbackName = "ROOKIE";

  engine::Ref<engine::InputField> inpName;
  engine::Ref<engine::Button> btnConfirm;
  engine::Color colorDisableBtn{0.5f, 0.5f, 0.5f, 1};
  engine::Ref<engine::Text> txtLimitName;
  std::string strLimitName = "Max {0} characters";
  engine::Ref<engine::Image> imgFlag;
  engine::Ref<engine::GameObject> goConfirmSuccess;
  engine::Event<const std::string&, const std::string&> onConfirm;

  void OnSetup(const std::string& curName, int lengthName, const engine::Sprite* spriteFlag,
               std::function<void(const std::string&, const std::string&)> confirm, std::function<void()> close);
  void OnClickConfirm();
  void OnClickEditFlag();
  // Whether the name may be confirmed: at most `lengthName` characters and no control character.
  static bool IsAcceptableName(const std::string& name, int lengthName);
  // The stored form: the text, or the fallback when it is empty or only white space.
  static std::string StoredName(const std::string& typed);

  static void RegisterTemplate(engine::Engine& engine);

 private:
  void CheckLength(const std::string& text);
  int lengthName_ = 15;
  bool confirming_ = false;
};
