#pragma once
// What a configurable manager does before its own subsystem is built: it notes the call and
// finishes, so start-up's chain of configuration goes on. The subsystem's own work replaces it.
#include <functional>

struct RemoteConfigSeam {
  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr) {
    lastRemoteConfigOnline = isOnline;
    ++remoteConfigUpdateCalls;
    if (finish) finish();
  }
  bool lastRemoteConfigOnline = false;
  int remoteConfigUpdateCalls = 0;
};

// The same for a start-up hook: it counts the call.
struct StartHookSeam {
  void LoadingStartGame() { ++loadingStartGameCalls; }
  int loadingStartGameCalls = 0;
};
