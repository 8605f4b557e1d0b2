#pragma once
// A title, a description and an icon; with auto-hide it closes itself once its guard is over.
#include <string>

#include "engine/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/popup_menu.h"

class InfoPopupMenu : public PopupMenu {
 public:
  engine::Ref<engine::Text> m_Title;
  engine::Ref<engine::Text> m_Description;
  engine::Ref<engine::Image> m_Icon;
  bool m_AutoHide = false;

  void Set(const std::string& title, const std::string& desc, const std::string& icon = {});

 protected:
  void Update() override;
};
