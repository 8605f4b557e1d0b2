#include "progression/submain_levelup_popup.h"

void SubmainLevelupPopup::Set(std::function<void()> ok, const std::string& info, const std::string& value) {
  ConfirmPopupMenu::Set(std::move(ok), nullptr, info + "%", value + "%");
}
