#pragma once
// The mediation ad network.
class MAXAds {
 public:
  // Set when the mediation SDK reports that its initialisation has finished.
  static inline bool MAXInitFinished = false;
};
