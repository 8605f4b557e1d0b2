#pragma once
// Offline earnings: each absence longer than a threshold earns a share of the income it would
// have paid, up to a cap chosen by what the player owns; the claim goes through the popup hub.
#include <functional>
#include <string>

#include "core/singleton.h"

class GameOfflineEarningManager : public Singleton<GameOfflineEarningManager> {
 public:
  // Minutes before configuration; seconds after it.
  float thresholdTime = 3;
  float maxEarningTimeDefaultTime = 120;
  float maxEarningTimeRemoveAdsTime = 480;
  float maxEarningTimeCatOfferTime = 240 * 60;
  float minEarningTime = 5;
  float earningFactor = 0.35f;
  float maxEarningSecond = 7200;
  bool EnableOfferRemoteAds = true;

  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr);
  void UpdateMaxEarningSecondTime();
  // Accrues the pending absence once and answers whether money can be claimed.
  bool IsHasOfflineEarningRewardCanReceive();
  double CalculateOfflineEarningMoney(double oldTimeOffline);
  // Offers the claim; false when there is nothing to claim or the popup is open already.
  bool UpdateOfflineEarning(std::function<void()> finish = nullptr);
  std::string MaxEarningHour() const;
  float MaxEarningTimeRemoveAdsTime() const { return maxEarningTimeRemoveAdsTime; }

 private:
  bool configuredInSeconds_ = false;
};
