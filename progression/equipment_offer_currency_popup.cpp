#include "progression/equipment_offer_currency_popup.h"

void EquipmentOfferCurrencyPopup::SetImpressionParamsOfferCurrency(IAPImpressionSource iapSource,
                                                                    IAPImpressionPosition iapPosition) {
  // The model's own pair: a purchase from this view reports the same source and position.
  SetImpressionParamsManual(iapSource, iapPosition);
  for (const auto& tag : iapImpressionEventsLst)
    if (tag) tag->OnShow(iapSource, iapPosition);
}
