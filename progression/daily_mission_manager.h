#pragma once
// Daily missions: "config_daily_mission". A chain of small quests that starts again every
// calendar day; one mission is active at a time, shown in the main screen's mission cell, and
// other features report actions by type. Today's date and the mission's start date come from one
// time source, so the chain resets once a day.
#include <functional>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/daily_mission_item_property.h"
#include "core/singleton.h"

class DailyMissionManager : public Singleton<DailyMissionManager> {
 public:
  bool DailyMissionEnable = true;
  int DailyMissionEnableLevel = 2;
  std::vector<DailyMissionItemProperty> DailyMissionItemProperties;

  DailyMissionType CurrentDailyMissionActiveType = DailyMissionType::NONE;
  bool IsCompleteCurrentMission = false;
  // The mission cell is folded; the main screen reads and writes it.
  bool IsMinimizedState = true;

  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr);
  // Builds the mission list and shows the cell.
  void LoadingStartGame();
  // The daily reset, the choice of the active mission and the cell's refresh.
  void CheckShowAvailableDailyMission(bool autoHide);
  // Counts one action when `missionType` is the active mission's type.
  void CheckingUpdateMissionProgress(DailyMissionType missionType);
  // The claim of the completed mission: its diamonds, then the next mission.
  void SetMissionCompleted();
  // Empties today's chain.
  void ResetDailyMission();
  // The 1-based place of the mission in the list, -1 when it is not there.
  int GetMissionIndex(const std::string& missionID) const;
  bool IsEnableDailyMission() const;
  bool HasMissions() const { return !DailyMissionItemProperties.empty(); }
  const DailyMissionItemProperty* ActiveMission() const;

  // The missions of a "Missions" JSON text; the type is matched by name ignoring case (NONE when
  // nothing matches). `ok` is false when the text is not a JSON array.
  static std::vector<DailyMissionItemProperty> ParseMissions(const std::string& jsonText, bool& ok);
  static DailyMissionType ParseMissionType(const std::string& text);
  static const char* BuiltInMissionsText();
  // Today for the reset and the start stamp: the network time when connected and known, else
  // the device clock.
  static DateTime Today();

  // The cell's texts.
  std::string FullTitle() const;
  std::string MinimizedTitle() const;
  std::string RewardText() const;
  std::string FullContent() const;
  std::string MinimizedContent() const;

 private:
  void UpdateMissionUI(bool isInit, bool autoHide);
  void HideCell();
  // The mission JSON read by the configuration; empty when none was read.
  std::string missionsText_;
  bool waitingForClaim_ = false;
};
