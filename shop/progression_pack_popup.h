#pragma once
// The epic or the legendary pack (or its sale variant): its equipment item, diamonds and income.
// The buy button sells the pack it was set up with; the purchase hides the popup.
#include "core/iap_item.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "services/iap_impression_events.h"
#include "ui/iap_impression_source.h"
#include "ui/popup_menu.h"

class ProgressionPackPopup : public PopupMenu {
 public:
  engine::Ref<engine::Text> coinReward, itemNameTxt, moneyReward, priceTxt;
  engine::Ref<IAPImpressionEvents> iapImpressionEvents;
  engine::Ref<engine::Button> buyBtn;
  // Set on the template: the popup sits inside the sale combo.
  bool isOnProgressionComboPopup = false;
  IAPImpressionSource P_IAPImpressionSource = IAPImpressionSource::unknown;
  IAPImpressionPosition P_IAPImpressionPosition = IAPImpressionPosition::none;

  void SetImpressionParams(IAPImpressionSource source, IAPImpressionPosition position);
  void Set(IAPItem iapItem);
  void PurchaseClicked();
  IAPItem Item() const { return item_; }

  // The name of the equipment with this 1-based number; "Null" when the table has none.
  static std::string EquipmentName(int number);

 private:
  IAPItem item_ = IAPItem::NA;
};
