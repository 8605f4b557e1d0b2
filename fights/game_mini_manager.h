#pragma once
// The minigame host: "config_battlepass_event", "config_fighting".
#include <functional>

#include "core/singleton.h"

class GameMiniManager : public Singleton<GameMiniManager> {
 public:
  // Least behaviour: applies nothing yet and calls finish.
  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr) {
    lastRemoteConfigOnline = isOnline;
    ++remoteConfigUpdateCalls;
    if (finish) finish();
  }
  bool isBattlePassEvent = true;

  bool lastRemoteConfigOnline = false;
  int remoteConfigUpdateCalls = 0;
};
