#pragma once
// The victory after a won battle-pass fight (and after the tutorial's first boss): a confirm popup
// whose answers the hub gives.
#include "ui/confirm_popup_menu.h"

namespace engine {
class Engine;
}  // namespace engine

class WinVSPopupMenu : public ConfirmPopupMenu {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/winVSpopup";
  static void RegisterTemplate(engine::Engine& engine);
};
