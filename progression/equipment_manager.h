#pragma once
// Equipment and outfits: "config_equipment", "config_outfit".
#include <cmath>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/remote_config_seam.h"
#include "core/singleton.h"

class EquipmentManager : public Singleton<EquipmentManager>, public RemoteConfigSeam {
 public:
  // The diamond price of the next unlock, with the built-in prices until the rules exist.
  int CalculatePriceUnlockItem() const {
    const GameState* s = GameManager::CurrentState();
    const int n = s ? s->EquipmentItemBuy : 1;
    if (n <= 1) return 80;
    return static_cast<int>(std::nearbyint(std::log(n) / std::log(2.0) * 60 + 40));
  }
};
