#pragma once
// The lucky-spin multipliers: "config_spin_multiplier".
#include "core/remote_config_seam.h"
#include "core/singleton.h"
#include "fights/lucky_spin_type.h"

// One spin's switch and its three zone multipliers.
struct LuckySpinRewardData {
  bool enable = true;
  float multiplier1 = 2;
  float multiplier2 = 3;
  float multiplier3 = 5;
};

class LuckySpinManager : public Singleton<LuckySpinManager>, public RemoteConfigSeam {
 public:
  // Least behaviour: the built-in data of every spin (on, 2, 3, 5) until the configuration is read.
  LuckySpinRewardData GetRewardData(LuckySpinType type) const { return rewardData[static_cast<int>(type)]; }
  LuckySpinRewardData rewardData[5];

};
