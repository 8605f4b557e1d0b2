/*
 * Adds an optional before-discount label, switched off by default, to the purchasing popup.
 */
#pragma once
// The VIP ticket offer.
#include "shop/purchasing_popup_menu.h"

class VipTicketPopup : public PurchasingPopupMenu {
 public:
  bool isShowBeforeDiscountPrice = false;
  engine::Ref<engine::Text> beforeDiscountPrice;

  void SetBeforeDiscountPrice(float price);
};
