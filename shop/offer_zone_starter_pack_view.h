#pragma once
// The texts of a pack's offer card (starter, epic or legendary): the equipment's name, the
// diamonds and the money, refreshed whenever the card shows; a countdown card also writes its
// time left every frame.
#include "engine/game_object.h"
#include "engine/ref.h"

namespace engine {
class Text;
}  // namespace engine

class OfferZoneStarterPackView : public engine::Component {
 public:
  // Set with the layout.
  bool isStarterPack = false, isEpicPack = false, isLegendaryPack = false, isCountdown = false;
  engine::Ref<engine::Text> timeCountdown, itemNameTxt, coinReward, moneyReward;

  void UpdateViewDetail();

 protected:
  void OnEnable() override { UpdateViewDetail(); }
  void Update() override;
};
