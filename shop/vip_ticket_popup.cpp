/*
 * Writes double the given price into the before-discount label when that display is enabled, so
 * 2.25 gives "4.5".
 */
#include "shop/vip_ticket_popup.h"

#include <fmt/format.h>

void VipTicketPopup::SetBeforeDiscountPrice(float price) {
  if (!isShowBeforeDiscountPrice || !beforeDiscountPrice) return;
  if (!beforeDiscountPrice->gameObject().activeSelf()) beforeDiscountPrice->gameObject().SetActive(true);
  beforeDiscountPrice->SetText(fmt::format("{}", price * 2));
}
