#pragma once
// One diamond pack offered when the player runs out: icon, amount, price and promotion text; its
// buy button raises the purchase event for whoever set it up, then the popup hides.
#include <functional>
#include <string>

#include "engine/event.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/popup_menu.h"

class OutOfDiamondPopupMenu : public PopupMenu {
 public:
  engine::Ref<engine::Image> m_iconPack;
  engine::Ref<engine::Text> m_amount, m_price, m_promotion;
  engine::Event<const std::string&, int> onPurchase;

  void Set(const std::string& productID, const std::string& iconPack, int amount, const std::string& price,
           const std::string& promotion, std::function<void(const std::string&, int)> purchase);
  void AcceptClicked();

 private:
  std::string _productId;
  int _amount = 0;
};
