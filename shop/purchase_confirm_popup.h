#pragma once
// The purchase notice the hub selects by kind and shows after a successful purchase; the giant
// packs' notices carry a special decoration, the gold membership's an icon for each thing it
// includes.
#include <functional>

#include "engine/game_object.h"
#include "ui/confirm_popup_menu.h"

class PurchaseConfirmPopup : public ConfirmPopupMenu {
 public:
  // May be absent.
  engine::Ref<engine::GameObject> specialObj;

  // The answers only: the template's texts stay.
  void OnSet(std::function<void()> ok, std::function<void()> back) { Set(std::move(ok), std::move(back)); }
  void ActiveSpecialObj(bool active);
};

class PurchaseConfirmPopupGoldMembership : public PurchaseConfirmPopup {
 public:
  engine::Ref<engine::GameObject> diamondIcon, moneyIcon, noAdsIcon, catIcon, doubleIncomeIcon;

  // Diamonds, money and no ads always; the cat and double income as the player owns them.
  void SetActiveIcon();
};
