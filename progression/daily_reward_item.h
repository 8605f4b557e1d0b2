#pragma once
// One cell of the daily reward calendar: its day's reward, its state and its claim button. A
// missed day is claimed by watching a rewarded ad, and follows the ad's readiness every frame.
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "progression/daily_reward_item_property.h"

class CheckFreeAdsUI;

class DailyRewardItem : public engine::Component {
 public:
  static constexpr const char* kAdMark = "<size=30><sprite=2></size>";

  int ID = 0;
  int CoinReward = 0;
  int ItemRewardID = 0;
  int CompensationReward = 0;

  // Set with the popup's scene; any may be missing.
  engine::Ref<engine::Text> titleText, rewardText, claimText;
  engine::Ref<engine::Button> claimButton;
  engine::Ref<engine::GameObject> activeBg, inactiveBg, offlineBg, claimedTick, notiDot, todayHighlight;
  engine::Ref<::CheckFreeAdsUI> checkFreeAdsUI;

  // Copies the day and writes its title and reward; the claim label is emptied.
  void Fill(int index, const DailyRewardItemProperty& day);
  void SetCurrentDayStatus(bool isCurrentDay, ButtonClaimDailyRewardStatus status);
  ButtonClaimDailyRewardStatus Status() const { return status_; }
  bool IsCurrentDay() const { return isCurrentDay_; }
  // The claim button.
  void OnClaimClicked();

 protected:
  void Update() override;

 private:
  void ClaimReward();
  ButtonClaimDailyRewardStatus status_ = ButtonClaimDailyRewardStatus::Locked;
  bool isCurrentDay_ = false;
};
