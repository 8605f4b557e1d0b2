#pragma once
// The texts of an ad-removing product's offer card, refreshed whenever the card shows; the
// remove-ads and the subscription cards fill them their own way.
#include "engine/game_object.h"
#include "engine/ref.h"

namespace engine {
class Text;
}  // namespace engine

class OfferZoneNoAdsPackView : public engine::Component {
 public:
  // Set with the layout.
  engine::Ref<engine::Text> addOnOfflineHour, coinRewardText, moneyRewardText, adFreeTicketRewardText;

  virtual void SetView() {}

 protected:
  void OnEnable() override { SetView(); }
};
