#pragma once
#include <string>
// Daily missions: "config_daily_mission".
#include "core/remote_config_seam.h"
#include "core/singleton.h"
#include "core/daily_mission_item_property.h"

class DailyMissionManager : public Singleton<DailyMissionManager>, public RemoteConfigSeam, public StartHookSeam {
 public:
  // Least behaviour: no mission is active yet, so progress is only counted by type.
  void CheckingUpdateMissionProgress(DailyMissionType type) { ++progressReports[static_cast<int>(type)]; }
  int progressReports[11] = {};
  // The 1-based place of the mission in the mission list, -1 when it is not there. Least
  // behaviour: the list is empty.
  int GetMissionIndex(const std::string& /*missionID*/) const { return -1; }

};
