/*
 * Opens the popup, fills in the amount and at once starts closing it.
 */
#include "ui/rewarded_popup_menu.h"

#include "core/currency.h"

void RewardedPopupMenu::Claimed(double value) {
  MoveOnscreen(false);
  _value = value;
  if (moneyValue) moneyValue->SetText(Currency::KiloFormat(value));
  MoveOffscreen(nullptr);
}
