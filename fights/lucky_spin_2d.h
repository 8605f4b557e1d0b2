#pragma once
// The swinging-arrow multiplier bar of a reward popup. Least behaviour for now: the arrow does not
// swing, so it always stands in an outer zone (multiplier 1); the bar's animation comes with the
// fights' screens.
#include "engine/game_object.h"
#include "fights/lucky_spin_type.h"

class LuckySpin2D : public engine::Component {
 public:
  ::LuckySpinType LuckySpinType = ::LuckySpinType::LEVEL_UP;
  float timeToDelay = 0.5f;
  float GetSpinResult(bool /*isPauseAnim*/) { return 1; }
};
