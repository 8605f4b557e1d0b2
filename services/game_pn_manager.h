#pragma once
// Local notifications: rebuilt from "config_pn".
#include <functional>

#include "core/singleton.h"

class GamePNManager : public Singleton<GamePNManager> {
 public:
  // Least behaviour: applies nothing yet and calls finish.
  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr) {
    lastRemoteConfigOnline = isOnline;
    ++remoteConfigUpdateCalls;
    if (finish) finish();
  }

  bool lastRemoteConfigOnline = false;
  int remoteConfigUpdateCalls = 0;
};
