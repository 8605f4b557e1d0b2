#pragma once
// The bidding ad network.
class BigoAdsManager {
 public:
  // Set when the bidding SDK reports that its initialisation has finished.
  static inline bool BIGOInitFinished = false;
};
