#pragma once
// The remove-ads offer with its one-time rewards.
#include "shop/purchasing_popup_menu.h"

class AdsRemovePopup : public PurchasingPopupMenu {
 public:
  // Each may be left out by the template.
  engine::Ref<engine::Text> coinRewardTxt, instantMoneyRewardTxt, adSkipTicketRewardTxt;

  void Set(const std::string& cost, const std::string& productId, std::function<void(const std::string&)> accept,
           std::function<void()> back) override;

 protected:
  void OnDisable() override;
};
