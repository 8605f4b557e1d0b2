#pragma once
// Daily missions: "config_daily_mission".
#include <functional>

#include "core/singleton.h"
#include "progression/daily_mission_item_property.h"

class DailyMissionManager : public Singleton<DailyMissionManager> {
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
  // Least behaviour: no mission is active yet, so progress is only counted by type.
  void CheckingUpdateMissionProgress(DailyMissionType type) { ++progressReports[static_cast<int>(type)]; }
  int progressReports[11] = {};

  bool lastRemoteConfigOnline = false;
  int remoteConfigUpdateCalls = 0;
};
