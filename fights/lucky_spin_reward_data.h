#pragma once
// What one lucky spin offers; apart from its manager so the spin's widgets need no JSON.

// One spin's switch and its three zone multipliers (outer, middle, centre).
struct LuckySpinRewardData {
  bool enable = true;
  float multiplier1 = 2;
  float multiplier2 = 3;
  float multiplier3 = 5;
};
