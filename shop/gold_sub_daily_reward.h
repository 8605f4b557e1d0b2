#pragma once
// The gold membership's daily reward: the days since the last claim (or since the purchase), the
// diamonds and money due for them, paid on the claim button. The claim stays off until the
// amounts are known, and a claim of no day records nothing.
#include <functional>

#include "core/date_time.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui/popup_menu.h"

class GoldSubDailyReward : public PopupMenu {
 public:
  engine::Ref<engine::GameObject> diamondRewardGO, instantMoneyGO;
  engine::Ref<engine::Text> diamondRewardTxt, instantMoneyTxt;
  engine::Ref<engine::Button> claimBtn;

  void Set(std::function<void()> showSuccess, std::function<void()> showFailure, std::function<void()> callback);
  void ClaimRewardClicked();

  // Days of reward between the base date and today: the purchase day counts without a last claim.
  static int DaysToReward(DateTime today, DateTime purchasedDay, DateTime lastClaim);

  int Days() const { return days_; }
  int DiamondReward() const { return diamondReward; }
  double MoneyReward() const { return moneyReward; }
  bool Computed() const { return computed_; }

 private:
  engine::Routine C_DelayToShow();
  void SetClaimable(bool on);

  bool isHaveDiamondReward = false, isHaveMoneyReward = false;
  int diamondReward = 0;
  double moneyReward = 0;
  int days_ = 0;
  bool computed_ = false;
  std::function<void()> showSuccess, showFailure, callback;
  engine::RoutineId c_DelayToShow;
};
