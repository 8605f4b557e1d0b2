#pragma once
// App-open ads: "config_app_open_ad".
#include <functional>

#include "core/singleton.h"

enum class AppOpenAdPlacement { app_open = 0, app_resume = 1 };

class AppOpenAdManager : public Singleton<AppOpenAdManager> {
 public:
  bool enable = true;
  bool enableOpenAdTrigger = true;

  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr) {
    lastRemoteConfigOnline = isOnline;
    ++remoteConfigUpdateCalls;
    if (finish) finish();
  }
  // Least behaviour: no ad network yet, so no ad loads and `finish` is never called.
  void LoadAppOpenAd(std::function<void()> /*finish*/) { ++loadRequests; }
  void ShowAdIfAvailable(AppOpenAdPlacement /*placement*/) { ++showRequests; }

  bool lastRemoteConfigOnline = false;
  int remoteConfigUpdateCalls = 0;
  int loadRequests = 0;
  int showRequests = 0;
};
