#pragma once
// One daily mission as the player state keeps it. The daily missions feature fills it; this is
// the saved shape only.
#include <cstdint>
#include <string>

enum class DailyMissionType : std::int32_t {
  NONE = 0,
  UPGRADE_POWER = 1,
  UPGRADE_WEIGHT = 2,
  TOURNAMENT = 3,
  MINIGAME_PUNCH = 4,
  MINIGAME_HAMMER = 5,
  TRIVIA = 6,
  EQUIPMENT_UPGRADE = 7,
  EQUIPMENT_UNLOCK = 8,
  BUY_CASH_RUSH = 9,
  LEVEL_UP = 10,
};

class DailyMissionItemProperty {
 public:
  std::string MissionID;
  bool MissionEnable = false;
  int MissionEnableLevel = 0;
  DailyMissionType MissionType = DailyMissionType::NONE;
  int ActionCountRequire = 0;
  std::string MissionContent;
  int RewardDiamond = 0;
};
