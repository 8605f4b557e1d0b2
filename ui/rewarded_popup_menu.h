#pragma once
// Shows a claimed offer's amount for the length of its fade-out, then hides itself.
#include "engine/ref.h"
#include "engine/ui/text.h"
#include "ui/popup_menu.h"

class RewardedPopupMenu : public PopupMenu {
 public:
  engine::Ref<engine::Text> moneyValue;

  void Claimed(double value);
  double value() const { return _value; }

 private:
  double _value = 0;
};
