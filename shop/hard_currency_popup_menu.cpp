/*
 * Builds the money-pack rows and turns a press on one into the purchase event. Set creates rows
 * from the template and keeps them for Cleanup, while SetItem fills rows owned by the caller. Both
 * drop the old rows and the old listener first, then bind each button to a pack id and an amount
 * worked out at that moment. A press goes through Purchasing to onPurchase.
 */
#include "shop/hard_currency_popup_menu.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "shop/game_iap_manager.h"

double HardCurrencyPopupMenu::Amount(const IAPItemSet& item) {
  // The catalogue's loader leaves Income at 0: the pack then pays its seconds of today's income.
  if (item.Income <= 0) return GameIAPManager::TotalIncomeAfterSetAmountOfTime(item.TimeInSeconds);
  // Both factors are widened before multiplying, so the product cannot overflow an int: 50000 over
  // 86400 seconds gives 4320000000.
  return static_cast<double>(item.Income) * static_cast<double>(item.TimeInSeconds);
}

void HardCurrencyPopupMenu::Listen(std::function<void(const std::string&, double)> purchase) {
  // Clearing first leaves at most one listener, however often the popup is set up; an empty
  // function leaves none.
  onPurchase.Clear();
  if (purchase) onPurchase.Add(std::move(purchase));
}

void HardCurrencyPopupMenu::Set(const std::vector<IAPItemSet>& items,
                                std::function<void(const std::string&, double)> purchase) {
  Cleanup();
  Listen(std::move(purchase));
  engine::GameObject* parent = _content ? &_content->gameObject() : &gameObject();
  engine::Ref<HardCurrencyPopupMenu> self(this);
  for (const IAPItemSet& item : items) {
    if (item.ProductType != sdk::ProductKind::Consumable || item.Promotion) continue;
    // Worked out once and captured below, so a press reports the figure the row shows even if the
    // income has changed since.
    const double amount = Amount(item);
    engine::GameObject* row = engine::Engine::Current().resources().Instantiate(_template, parent);
    if (!row) continue;
    if (auto* cell = row->GetComponent<HardCurrencyItem>())
      cell->Set(item.PackId, item.Name, item.Icon, item.LocalizedPriceString, amount, item.Label, nullptr);
    if (auto* button = row->GetComponent<engine::Button>())
      button->onClick.Add([self, id = item.PackId, amount] {
        if (self) self->Purchasing(id, amount);
      });
    // Only rows created here are recorded, so Cleanup does not destroy those handed to SetItem.
    _hardCurrencyItems.emplace_back(row);
  }
}

void HardCurrencyPopupMenu::SetItem(const std::vector<IAPItemSet>& items, const std::vector<HardCurrencyItem*>& rows,
                                    double income, std::function<void(const std::string&, double)> purchase) {
  Cleanup();
  Listen(std::move(purchase));
  engine::Ref<HardCurrencyPopupMenu> self(this);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    HardCurrencyItem* cell = rows[i];
    if (!cell) continue;
    if (i >= items.size()) {
      cell->gameObject().SetActive(false);
      continue;
    }
    const IAPItemSet& item = items[i];
    // The higher rate wins: a pack Income of 0 with income 25 over 3600 seconds gives 90000, an
    // Income of 40 gives 144000.
    const double amount = std::max(static_cast<double>(item.Income), income) * static_cast<double>(item.TimeInSeconds);
    cell->Set(item.PackId, item.Name, item.Icon, item.LocalizedPriceString, amount, item.Label, nullptr);
    if (auto* button = cell->gameObject().GetComponentInChildren<engine::Button>(true)) {
      // These rows are reused; without clearing, one press would also report the pack from the
      // earlier fill.
      button->onClick.Clear();
      button->onClick.Add([self, id = item.PackId, amount] {
        if (self) self->Purchasing(id, amount);
      });
    }
  }
}

void HardCurrencyPopupMenu::Cleanup() {
  for (auto& row : _hardCurrencyItems)
    if (row) engine::Destroy(row.Get());
  _hardCurrencyItems.clear();
}

void HardCurrencyPopupMenu::Purchasing(const std::string& productID, double amount) { onPurchase.Invoke(productID, amount); }
