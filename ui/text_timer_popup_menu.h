#pragma once
// Rows of text, one per value; the popup closes itself once its guard is over.
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "ui/popup_menu.h"

class TextTimerPopupMenu : public PopupMenu {
 public:
  std::vector<engine::Ref<engine::GameObject>> optionals;

  void Set(const std::vector<std::string>& values);

 protected:
  void Update() override;
};
