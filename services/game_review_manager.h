#pragma once
// The rating prompt: "config_rating".
#include <functional>

#include "core/singleton.h"

class GameReviewManager : public Singleton<GameReviewManager> {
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
