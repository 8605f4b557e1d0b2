#include "progression/submain_levelup_popup.h"

#include "core/once.h"

void SubmainLevelupPopup::Set(std::function<void()> ok, const std::string& info, const std::string& value) {
  // The popup only tells of a level the room has earned: its X applies it as OK does, once,
  // rather than leaving the room below its experience.
  auto apply = Once(std::move(ok));
  ConfirmPopupMenu::Set(apply, apply, info + "%", value + "%");
}
