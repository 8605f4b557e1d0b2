#pragma once
// The VIP ticket reward: "config_vipTicket_reward".
#include <functional>

#include "core/singleton.h"

class VipTicketManager : public Singleton<VipTicketManager> {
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
