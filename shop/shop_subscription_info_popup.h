#pragma once
// The subscription's information popup: the privacy policy and the terms of service.
#include "ui/popup_menu.h"

class ShopSubscriptionInfoPopup : public PopupMenu {
 public:
  void OpenPrivacyPolicy();
  void OpenTermOfService();
};
