#pragma once
// Counters reported to analytics as user properties.

class UserProperties {
 public:
  int FullAdsShown = 0;
  int RWInstantIncomeShown = 0;
  int RWDoubleMoneyShown = 0;
  int PreAttShown = 0;
  int AttApproved = 0;
  int CustomerComplete = 0;  // reported only
};
