#pragma once
// The tracking-permission manager: "config_att_version" (plain text).
#include <functional>

#include "core/singleton.h"

class ATTManager : public Singleton<ATTManager> {
 public:
  // Least behaviour: counts the call; the tracking status is not asked yet.
  void LoadingStartGame() { ++loadingStartGameCalls; }
  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr) {
    lastRemoteConfigOnline = isOnline;
    ++remoteConfigUpdateCalls;
    if (finish) finish();
  }
  // The platform's tracking-authorization status (0: not determined).
  int Status() const { return status; }

  int status = 0;
  bool lastRemoteConfigOnline = false;
  int remoteConfigUpdateCalls = 0;
  int loadingStartGameCalls = 0;
};
