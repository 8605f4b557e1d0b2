#pragma once
// A list of the catalogue's money packs, one row each with the money it gives; pressing a row
// raises the purchase event with the pack id and the amount. Whoever shows it sets it up and
// listens; the popup buys nothing itself.
#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "shop/hard_currency_item.h"
#include "shop/iap_item_set.h"
#include "ui/confirm_popup_menu.h"

class HardCurrencyPopupMenu : public ConfirmPopupMenu {
 public:
  // The row template (a HardCurrencyItem and a button on its root) and the rows' parent.
  std::string _template;
  engine::Ref<engine::Transform> _content;
  engine::Event<const std::string&, double> onPurchase;

  // Rows for the consumable packs that are not promotions, in list order (the old rows go first).
  void Set(const std::vector<IAPItemSet>& items, std::function<void(const std::string&, double)> purchase);
  // Fills rows the caller owns; rows beyond the items are hidden.
  void SetItem(const std::vector<IAPItemSet>& items, const std::vector<HardCurrencyItem*>& rows, double income,
               std::function<void(const std::string&, double)> purchase);
  void Cleanup();
  void Purchasing(const std::string& productID, double amount);
  std::size_t RowCount() const { return _hardCurrencyItems.size(); }

  // The money a pack gives: its income (or, when the catalogue gives none, the current income)
  // over its seconds.
  static double Amount(const IAPItemSet& item);

 private:
  void Listen(std::function<void(const std::string&, double)> purchase);
  std::vector<engine::Ref<engine::GameObject>> _hardCurrencyItems;
};
