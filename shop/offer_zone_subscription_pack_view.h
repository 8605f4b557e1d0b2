#pragma once
// The no-ads subscription card: its weekly rewards, the offline cap and the free-trial badge.
#include "shop/offer_zone_no_ads_pack_view.h"

class OfferZoneSubscriptionPackView : public OfferZoneNoAdsPackView {
 public:
  // Set with the layout.
  engine::Ref<engine::GameObject> dayFreeTrialGO;

  void SetView() override;
};
