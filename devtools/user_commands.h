#pragma once
// The console's player-state commands, and the two developer operations that the debug panel
// shares with them: the jump to a level and the profile reset.
#include <string>

class UserCommands {
 public:
  static float UserSpeedGet();
  static void UserReset();
  static std::string TargetLevelup();
  static void UserAddMoney(double value);
  static void UserSetMoney(double value);
  static void UserAddCoin(int value);
  static void UserProgress(int value);
  static void LevelUpTransform();
  static void OnSetBattlePassProgress(int level);
  static void OnShowTargetProgress();
  static void OnShowNoAdsPurchasedStatus();
  static void OnEquipmentIncomeStatus();
  static void OnShowTargetFPS();

  // Progress = level, the map of that level's first row (unchanged without one), loading the
  // map's room scene when it changed, then the room re-initialised and the level strip updated.
  // The panel's jump also re-initialises the strip, re-equips the tool and moves the camera.
  static void JumpToLevel(int level, bool fromPanel);
  // The player state reset whole (machine best scores and the player's leaderboard entries
  // included) and saved, then the room and the level strip shown for level 1.
  static void ResetProfile();
  // "<color=yellow>Target FPS: {0}</color>" with the application's target frame rate.
  static void LogTargetFPS();
};
