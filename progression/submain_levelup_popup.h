#pragma once
// The dress-up room's level-up popup: the health booster before and after the level-up. OK and
// the X both apply the level-up.
#include <functional>
#include <string>

#include "ui/confirm_popup_menu.h"

class SubmainLevelupPopup : public ConfirmPopupMenu {
 public:
  // info and value are the booster texts without their "%".
  void Set(std::function<void()> ok, const std::string& info, const std::string& value);
};
