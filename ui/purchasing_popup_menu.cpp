/*
 * Fills in the price, keeping the present text when it is empty, and passes both actions on.
 */
#include "ui/purchasing_popup_menu.h"

void PurchasingPopupMenu::Set(const std::string& price, std::function<void()> purchase, std::function<void()> back) {
  if (m_Price && !price.empty()) m_Price->SetText(price);
  ConfirmPopupMenu::Set(std::move(purchase), std::move(back));
}
