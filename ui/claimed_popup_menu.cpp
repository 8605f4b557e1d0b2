/*
 * Keeps the amount, offer and callback from Set until Claimed passes them on and moves the popup
 * away.
 */
#include "ui/claimed_popup_menu.h"

#include "core/currency.h"

void ClaimedPopupMenu::Set(double value, OFFER_TYPE type, std::function<void(OFFER_TYPE, double)> claimed) {
  _value = value;
  _type = type;
  onClaimed = std::move(claimed);
  if (moneyValue) moneyValue->SetText(Currency::KiloFormat(value));
}

void ClaimedPopupMenu::Claimed() {
  if (onClaimed) onClaimed(_type, _value);
  MoveOffscreen(nullptr);
}
