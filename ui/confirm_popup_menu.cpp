#include "ui/confirm_popup_menu.h"

void ConfirmPopupMenu::Set(std::function<void()> ok, std::function<void()> back, const std::string& info,
                           const std::string& value) {
  if (m_Info && !info.empty()) m_Info->SetText(info);
  if (m_Value && !value.empty()) m_Value->SetText(value);
  onOk = std::move(ok);
  onBack = std::move(back);
}

void ConfirmPopupMenu::OnOK() {
  if (_timeRemaining > 0) return;
  if (onOk) {
    auto action = std::move(onOk);
    onOk = nullptr;
    action();
  }
  if (m_autoHide) MoveOffscreen(nullptr);
}

void ConfirmPopupMenu::OnBack() {
  // The hub hears of the request even while the guard holds the popup open.
  OnPopupClose.Invoke();
  if (_timeRemaining > 0) return;
  if (onBack) {
    auto action = std::move(onBack);
    onBack = nullptr;
    action();
  }
  if (m_autoHide) MoveOffscreen(nullptr);
}
