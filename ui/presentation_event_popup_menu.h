#pragma once
// Presents the battle pass; its button opens it.
#include "ui/popup_menu.h"

class PresentationEventPopupMenu : public PopupMenu {
 public:
  void OnGo_Clicked();
  void OnBack() override;
};
