#pragma once
// Equipment and outfits: "config_equipment", "config_outfit".
#include <functional>

#include "core/singleton.h"

class EquipmentManager : public Singleton<EquipmentManager> {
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
