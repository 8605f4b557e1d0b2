#pragma once
// The lucky-spin multipliers: "config_spin_multiplier".
#include <functional>

#include "core/singleton.h"

class LuckySpinManager : public Singleton<LuckySpinManager> {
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
