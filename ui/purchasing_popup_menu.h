#pragma once
// The base of the store-offer popups: a confirm popup filled with the product's price.
#include <functional>
#include <string>

#include "engine/ref.h"
#include "engine/ui/text.h"
#include "ui/confirm_popup_menu.h"

class PurchasingPopupMenu : public ConfirmPopupMenu {
 public:
  engine::Ref<engine::Text> m_Price;

  // The price text and the purchase and back actions; offer popups extend it with their content.
  virtual void Set(const std::string& price, std::function<void()> purchase, std::function<void()> back);
};
