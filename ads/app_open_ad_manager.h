#pragma once
// App-open ads: "config_app_open_ad"; shown at the end of loading from the second launch on and
// when the player comes back after a while in the background.
#include <functional>
#include <memory>
#include <string>

#include "core/date_time.h"
#include "core/singleton.h"
#include "sdk/app_open_ads_service.h"

enum class AppOpenAdPlacement { app_open = 0, app_resume = 1 };

class AppOpenAdManager : public Singleton<AppOpenAdManager> {
 public:
  // A loaded ad is shown only this long after its load.
  static constexpr double kAdLifetimeHours = 4;
  // An ad on screen that never reports its close is given up after this long.
  static constexpr double kShowBoundSeconds = 20;

  // Until the configuration arrives.
  bool enable = true;
  std::string adPlacementAndroid = "local-app-open-android";
  std::string adPlacementIOS = "local-app-open-ios";
  bool enableOpenAdTrigger = true;
  bool enableResumeAdTrigger = true;
  float featureActiveDelaySecond = 60;
  float intervalAdSecond = 60;
  float pauseAppCountdownSecond = 30;
  int maxAdPerDay = 5;
  std::string AppOpenID;

  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr);
  // Requests an ad; `finish` runs after a successful load only.
  void LoadAppOpenAd(std::function<void()> finish);
  void ShowAdIfAvailable(AppOpenAdPlacement placement);
  bool IsAdAvailable() const;

  bool IsShowingAppOpenAd() const { return isShowingAppOpenAd; }
  bool HasAd() const { return ad_ != nullptr; }
  AppOpenAdPlacement Placement() const { return placement; }
  // The driver's `ads` read-out line.
  std::string DescribeState() const;

  // The network; the local stand-in unless a test set one before the first load.
  std::unique_ptr<sdk::AppOpenAdsService> network;

 protected:
  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  static bool ConsentRunning();
  void SetPlatformId();
  void DropAd();
  void Subscribe();

  std::shared_ptr<sdk::AppOpenAd> ad_;
  DateTime _expireTime;
  bool isShowingAppOpenAd = false;
  double showStarted_ = 0;
  AppOpenAdPlacement placement = AppOpenAdPlacement::app_open;
  DateTime timeValidPauseApp;
  int load_ = 0;  // the running load; answers of an older one are dropped
};
