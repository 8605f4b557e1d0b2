#pragma once
// One day of the daily reward calendar, and the states its cell can show.
#include <string>

class DailyRewardItemProperty {
 public:
  std::string Title;
  int rewardValue = 0;         // diamonds; 0 for none
  int rewardItem = 0;          // equipment id + 1; 0 for none
  int compensationReward = 0;  // diamonds instead of an item already owned
};

enum class ButtonClaimDailyRewardStatus { Active = 0, NeedShowAds = 1, Claimed = 2, Locked = 3, Offline = 4 };
