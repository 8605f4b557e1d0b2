#include "ui/confirm_popup_menu.h"

void ConfirmPopupMenu::Set(std::function<void()> ok, std::function<void()> back, const std::string& info,
                           const std::string& value) {
  if (m_Info && !info.empty()) m_Info->SetText(info);
  if (m_Value && !value.empty()) m_Value->SetText(value);
  onOk = std::move(ok);
  onBack = std::move(back);
}

void ConfirmPopupMenu::OnOK() { RunOnceAndHide(onOk, m_autoHide); }

void ConfirmPopupMenu::OnBack() {
  // The hub hears of the request even while the guard holds the popup open.
  OnPopupClose.Invoke();
  RunOnceAndHide(onBack, m_autoHide);
}
