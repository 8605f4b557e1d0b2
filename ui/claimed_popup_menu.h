#pragma once
// Shows a claimed amount; its claim button hands the amount and offer back, then closes.
#include <functional>

#include "engine/ref.h"
#include "engine/ui/text.h"
#include "ui/offer_type.h"
#include "ui/popup_menu.h"

class ClaimedPopupMenu : public PopupMenu {
 public:
  engine::Ref<engine::Text> moneyValue;
  std::function<void(OFFER_TYPE, double)> onClaimed;

  void Set(double value, OFFER_TYPE type, std::function<void(OFFER_TYPE, double)> claimed);
  void Claimed();

 private:
  double _value = 0;
  OFFER_TYPE _type = OFFER_TYPE::random;
};
