#pragma once
// The battle pass's one-time introduction; closing it opens the ladder.
#include <functional>

#include "ui/popup_menu.h"

class BattlePassIntroPopup : public PopupMenu {
 public:
  void Set(std::function<void()> close) { onClose = std::move(close); }
  void OnBack() override {
    if (auto close = std::move(onClose)) {
      onClose = nullptr;
      close();
    }
    PopupMenu::OnBack();
  }

 private:
  std::function<void()> onClose;
};
