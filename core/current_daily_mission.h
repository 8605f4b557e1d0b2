#pragma once
// The daily mission in progress: how far it is, and the mission itself (none between missions).
#include <optional>

#include "core/daily_mission_item_property.h"

class CurrentDailyMission {
 public:
  int ActionCount = 0;
  std::optional<DailyMissionItemProperty> MissionItemProperty;
};
