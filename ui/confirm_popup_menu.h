#pragma once
// A popup with an OK and a back answer: each answer's action runs once, only after the guard.
#include <functional>
#include <string>

#include "engine/ref.h"
#include "engine/ui/text.h"
#include "ui/popup_menu.h"

class ConfirmPopupMenu : public PopupMenu {
 public:
  engine::Ref<engine::Text> m_Info;
  engine::Ref<engine::Text> m_Value;
  bool m_autoHide = true;

  // An empty text keeps the label's text; the actions replace the earlier ones, absent ones too.
  void Set(std::function<void()> ok, std::function<void()> back, const std::string& info = {},
           const std::string& value = {});
  void OnBack() override;
  virtual void OnOK();

 protected:
  std::function<void()> onOk;
  std::function<void()> onBack;
};
