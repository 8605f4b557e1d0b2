#pragma once
// The debug panel's option container: values to type in and buttons that act on the running game.
// Its values are not saved; every launch starts from the initial ones.
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/debug_panel.h"
#include "room/trigger_is_revamp_point.h"

class SROptions : public Singleton<SROptions>, public engine::DebugOptionContainer {
 public:
  // Once, after the first scene has loaded: creates the container and registers it with the panel.
  static void OnStartup();
  static SROptions* Current() { return Instance(); }

  std::vector<engine::DebugOption> Options() override;

  bool IsHideAdsBanner() const { return isHideAdsBanner_; }
  void SetIsHideAdsBanner(bool value);
  bool IsMoveOneDirection() const { return isMoveOneDirection_; }
  void SetIsMoveOneDirection(bool value);

  int ToolLevel = 1;
  int UserLevel = 1;
  double MoneyQuantity = 0;
  bool AddExpWhenSetMoney = false;
  int CoinQuantity = 0;
  int PunchID = 1;
  int BossID = 0;
  int BossBattlePassID = 0;
  int QualityID = 1;
  int GymBag = 0;
  int ItemIndex = 0;
  TriggerISRevampPoint TriggerIsRevampPoint = TriggerISRevampPoint::level_up_success;

  // ---- Buttons ----
  void DebugFPS();
  void ScreenGridDebug();
  void ShowDebugOfflineEarningReward();
  void HideDebugOfflineEarningReward();
  void NextLevel();
  void SetUserProgress();
  void SetMoney();
  void UserReset();
  void SetCoin();
  void DebugMCStats();
  void DebugLevelTarget();
  void ResetDailyMission();
  void Punch();
  void Boss();
  void ShowTriviaAnswerTrick();
  void BossBattlePass();
  void ResetShowIntroPopup();
  void ChangeQuality();
  void PlayFinishMove();
  void PlayHalfSpeed();
  void PlayX2Speed();
  void QualityMedium();
  void QualityLow();
  void AddGymBag();
  void AddItem();
  void AddAllEquipmentItems();
  void SetAllOwnedEquipmentToMaxLevel();
  void ClearEquipmentOwned();
  void ResetShowDiscordButton();
  void ResetStarterPackTrigger();
  void ShowDebugger();
  void ActiveISAd();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool isHideAdsBanner_ = false;
  bool isMoveOneDirection_ = false;
  bool isActiveDebugLevelTarget = false;
  bool isShowTriviaAnswerDebug = false;
};
