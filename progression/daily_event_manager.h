#pragma once
// The daily reward calendar: "config_daily_reward".
#include <functional>

#include "core/singleton.h"

class DailyEventManager : public Singleton<DailyEventManager> {
 public:
  // Least behaviour: applies nothing yet and calls finish.
  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr) {
    lastRemoteConfigOnline = isOnline;
    ++remoteConfigUpdateCalls;
    if (finish) finish();
  }
  // Least behaviour: counts the call; the subsystem's own work fills it in.
  void LoadingStartGame() { ++loadingStartGameCalls; }
  int loadingStartGameCalls = 0;

  bool lastRemoteConfigOnline = false;
  int remoteConfigUpdateCalls = 0;
};
