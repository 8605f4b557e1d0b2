#pragma once
// The gold membership card: its instant and daily diamonds and hours of income.
#include "engine/game_object.h"
#include "engine/ref.h"

namespace engine {
class Text;
}  // namespace engine

class OfferZoneGoldMemberShipView : public engine::Component {
 public:
  // Set with the layout.
  engine::Ref<engine::Text> instantCoinRewardTxt, instantMoneyTimeRewardTxt, dailyCoinRewardTxt, dailyMoneyTimeRewardTxt;

  void SetView();

 protected:
  void OnEnable() override { SetView(); }
};
