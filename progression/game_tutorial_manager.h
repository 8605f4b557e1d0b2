#pragma once
// The data-driven tutorial: "config_tutorial_v2".
#include <functional>

#include "core/singleton.h"

class GameTutorialManager : public Singleton<GameTutorialManager> {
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
