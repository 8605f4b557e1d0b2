#pragma once
// The pet (cat) offer: its longer offline earnings and its diamonds.
#include "shop/purchasing_popup_menu.h"

class CatOfferPopup : public PurchasingPopupMenu {
 public:
  engine::Ref<engine::Text> sleepWellOfferTime, diamondReward;

  void FireAnalyticsEventPopupClick(const std::string& clickPosition);

 protected:
  // Writes the two texts; the popup base's hook runs too, so the open offer counts as an open popup.
  void OnEnable() override;
};
