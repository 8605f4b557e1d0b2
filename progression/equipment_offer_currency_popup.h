#pragma once
// The diamond offer shown when diamonds are short on the equipment screen: the shop's model over
// a view of the diamond packs, bought through the shop's own press routing. The hub opens it with
// the caller's impression source and position; each pack's tag then logs one impression.
#include <vector>

#include "engine/ref.h"
#include "services/iap_impression_events.h"
#include "shop/shop_popup_model.h"

class EquipmentOfferCurrencyPopup : public ShopPopupModel {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/EquipmentOfferBuyCoin";

  // Set with the layout: one tag per offer in the view.
  std::vector<engine::Ref<IAPImpressionEvents>> iapImpressionEventsLst;

  // Stores both (they are also what a purchase here reports) and lets every tag log its
  // impression.
  void SetImpressionParamsOfferCurrency(IAPImpressionSource iapSource, IAPImpressionPosition iapPosition);
};
