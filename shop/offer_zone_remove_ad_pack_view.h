#pragma once
// The remove-ads card: its diamonds, money and ad-skip tickets.
#include "shop/offer_zone_no_ads_pack_view.h"

class OfferZoneRemoveAdPackView : public OfferZoneNoAdsPackView {
 public:
  void SetView() override;
};
