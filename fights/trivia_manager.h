#pragma once
// The trivia quiz manager: "config_trivia", "config_trivia_minigame"; its start hook is empty.
#include <functional>

#include "core/singleton.h"

class TriviaManager : public Singleton<TriviaManager> {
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
