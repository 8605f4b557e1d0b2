#pragma once
// The daily reward calendar: "config_daily_reward". A one-time run of seven reward days from the
// day the player first reaches the calendar's level; each calendar date unlocks the next day.
// The day arithmetic uses the network time when it is known, else the device clock.
#include <functional>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/singleton.h"
#include "progression/daily_reward_item_property.h"

class DailyEventManager : public Singleton<DailyEventManager> {
 public:
  // The last day index of the calendar.
  static constexpr int LIMIT_DAY_CHECK_REWARD = 6;

  bool EnableDailyReward = true;
  int LevelEnableDailyReward = 2;
  std::vector<DailyRewardItemProperty> DailyRewardItemProperties;
  // The day index of the last check (0 before the first), and the span it came from.
  int DaysPassed = 0;
  TimeSpan TimeSpanDaysPassed;

  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr);
  void LoadingStartGame() { CheckShowIconDailyReward(); }
  // Starts the calendar when due, counts the days and shows or hides the main screen's icon.
  void CheckShowIconDailyReward();
  bool IsEnableDailyEvent() const;
  // Some day from 0 to today (at most the last day) is not claimed.
  bool CheckHasRewardNotReceive() const;
  bool IsAvailableDailyReward() const;
  // The remind flag and the day index from the start date; see DaysBetween.
  int CheckDaysPassed();

  // What the day's cell shows for today's index `daysPassed`; `isToday` is set for that day.
  // `reclaimable`: a missed day may be claimed with a rewarded ad now.
  ButtonClaimDailyRewardStatus StatusOfDay(int index, int daysPassed, bool reclaimable, bool& isToday) const;
  // Whether a missed day can be offered for an ad: connected and ads not switched off.
  static bool CanReclaimWithAds();
  bool IsDayClaimed(int index) const;
  // The last day index the calendar can reach with its reward list.
  int LastDayIndex() const;

  // Grants day `index` once: diamonds, the item (or its compensation), and records the claim.
  // The goods and the record are saved in one write. Returns the seconds after which an item's
  // unlock card may open (the diamond flight), or a negative number when nothing was granted.
  struct Claim {
    bool granted = false;
    int diamonds = 0;   // diamonds added in all
    int itemId = -1;    // 0-based equipment id granted, -1 for none
    std::pair<float, float> addOnBefore{0, 0};  // equipment income and speed bonuses before, percent
  };
  Claim ClaimDay(int index);

  // Now for the calendar: the network time when connected and known, else the device clock.
  static DateTime Now();
  // Whole days from the date (midnight) of `start` to `now`, truncated toward zero.
  static int DaysBetween(DateTime start, DateTime now, TimeSpan* span = nullptr);
  // The built-in seven days, and a list read from a "RewardDetails" JSON text (bad elements are
  // skipped, negative amounts count as none).
  static std::vector<DailyRewardItemProperty> BuiltInRewards();
  static std::vector<DailyRewardItemProperty> ParseRewards(const std::string& jsonText, bool& ok);

 protected:
  // A return from the background may come on a later day: the days are counted again, as at start.
  void OnApplicationPause(bool paused) override;

 private:
  bool checkedThisRun_ = false;
};
