#pragma once
// Daily missions: "config_daily_mission".
#include "core/remote_config_seam.h"
#include "core/singleton.h"
#include "progression/daily_mission_item_property.h"

class DailyMissionManager : public Singleton<DailyMissionManager>, public RemoteConfigSeam, public StartHookSeam {
 public:
  // Least behaviour: no mission is active yet, so progress is only counted by type.
  void CheckingUpdateMissionProgress(DailyMissionType type) { ++progressReports[static_cast<int>(type)]; }
  int progressReports[11] = {};

};
