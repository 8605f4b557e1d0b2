/*
 * Holds what a product popup needs between opening and press: Set stores the product id and the
 * opener's two actions, and the buttons run them later.
 */
#include "shop/purchasing_popup_menu.h"

#include "core/culture_info.h"
#include "core/currency.h"

void PurchasingPopupMenu::Set(const std::string& cost, const std::string& productId,
                              std::function<void(const std::string&)> accept, std::function<void()> back) {
  if (m_cost) m_cost->SetText(cost);
  m_productId = productId;
  onAccept = std::move(accept);
  onBack = std::move(back);
}

void PurchasingPopupMenu::SetImpressionParams(IAPImpressionSource source, IAPImpressionPosition position) {
  P_IAPImpressionSource = source;
  P_IAPImpressionPosition = position;
  // The source and position are stored even when no event component is attached.
  if (IAPImpressionEvents* tag = iapImpressionEvents.Get()) tag->OnShow(source, position);
}

void PurchasingPopupMenu::AcceptClicked() {
  // A copy: the action may re-open this popup and replace itself.
  if (auto accept = onAccept) accept(m_productId);
}

void PurchasingPopupMenu::OnBack() {
  // Run from a copy, as in AcceptClicked, so the action may replace onBack while it runs.
  if (auto back = onBack) back();
  MoveOffscreen(nullptr);
}

void PurchasingPopupMenu::SetFakeDiscountPrice(double price) {
  // A price of 4.99 is shown as 9.98, with two decimals in the current culture's format.
  if (m_beforeDiscount) m_beforeDiscount->SetText(Currency::FormatFixed(price * 2, 2, true, CultureInfo::CurrentCulture()));
}
