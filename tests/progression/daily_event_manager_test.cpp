// The daily reward calendar: day arithmetic on calendar dates, the start, the one claim per day,
// missed days, item days with their compensation, the remote list and a failed time read.
#include "progression/daily_event_manager.h"

#include <gtest/gtest.h>

#include "core/asset_bundle.h"
#include "core/equipment_database.h"
#include "daily_fixture.h"

namespace {

using S = ButtonClaimDailyRewardStatus;

// Drives the calendar against the frozen clock, which starts at 2026-03-10 10:00 UTC. The tests
// move the clock, call CheckShowIconDailyReward to refresh DaysPassed, and then read cell states
// or claim days. Claims, start date and diamonds live in the shared state, so the order of claims
// and clock moves within a test matters.
class CalendarTest : public DailyFixture {
 protected:
  CalendarTest() {
    calendar = engine::GameObject::Create("DailyEventManager")->AddComponent<DailyEventManager>();
    // With no list in the settings this leaves the seven built-in days, which the tests below
    // index from 0 to 6.
    calendar->RemoteConfigUpdate(false);
  }
  int Gems() const { return state.GetCoin(); }
  // The state of every cell for the last check.
  std::vector<S> Cells(bool reclaimable = true) const {
    // Uses the DaysPassed of the last refresh, so after moving the clock call
    // CheckShowIconDailyReward first, or the cells describe the old day.
    std::vector<S> cells;
    bool today = false;
    for (int i = 0; i < 7; ++i) cells.push_back(calendar->StatusOfDay(i, calendar->DaysPassed, reclaimable, today));
    return cells;
  }

  DailyEventManager* calendar = nullptr;
};

TEST(CalendarDays, TheIndexCountsDatesFromTheStartDateNotHours) {
  struct Case {
    DateTime start, now;
    int days;
  };
  // These results match whole days counted from midnight of the start date and cut toward zero. 13
  // March 09:00 is 3 days although only 71 hours have passed; 9 March 20:00 is 4 hours before that
  // midnight and gives 0; 8 March 10:00 is 38 hours before it and gives -1.
  const Case cases[] = {
      {DateTime(2026, 3, 10, 10, 0, 0), DateTime(2026, 3, 10, 23, 59, 0), 0},
      {DateTime(2026, 3, 10, 23, 0, 0), DateTime(2026, 3, 11, 0, 1, 0), 1},  // a minute past midnight
      {DateTime(2026, 3, 10, 10, 0, 0), DateTime(2026, 3, 13, 9, 0, 0), 3},
      {DateTime(2026, 1, 31, 23, 0, 0), DateTime(2026, 2, 1, 0, 30, 0), 1},  // across a month
      {DateTime(2026, 3, 10, 10, 0, 0), DateTime(2026, 3, 9, 20, 0, 0), 0},  // back less than a day before the date
      {DateTime(2026, 3, 10, 10, 0, 0), DateTime(2026, 3, 8, 10, 0, 0), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now.ToIsoString());
    EXPECT_EQ(DailyEventManager::DaysBetween(c.start, c.now), c.days);
  }
}

TEST_F(CalendarTest, TheCalendarStartsAtItsLevelAndEachDayIsGrantedOnce) {
  // One level below the threshold: the refresh must leave the calendar unstarted.
  state.Progress = 1;
  calendar->CheckShowIconDailyReward();
  EXPECT_FALSE(state.IsStartDailyReward);

  state.Progress = 2;
  calendar->CheckShowIconDailyReward();
  ASSERT_TRUE(state.IsStartDailyReward);
  EXPECT_EQ(state.StartTimeDailyReward.Date(), DateTime(2026, 3, 10));
  EXPECT_EQ(calendar->DaysPassed, 0);
  EXPECT_EQ(Cells()[0], S::Active);
  EXPECT_EQ(Cells()[1], S::Locked);

  EXPECT_TRUE(calendar->ClaimDay(0).granted);
  EXPECT_FALSE(calendar->ClaimDay(0).granted) << "a day is granted once";
  EXPECT_FALSE(calendar->ClaimDay(1).granted) << "tomorrow has not come";
  EXPECT_EQ(Gems(), 30);
  // Day 0 is taken and day 1 is still locked, so nothing is waiting.
  EXPECT_FALSE(calendar->CheckHasRewardNotReceive());

  Advance(kDay);
  calendar->CheckShowIconDailyReward();
  EXPECT_EQ(calendar->DaysPassed, 1);
  EXPECT_EQ(Cells()[0], S::Claimed);
  EXPECT_EQ(Cells()[1], S::Active);
  EXPECT_TRUE(calendar->CheckHasRewardNotReceive());
  EXPECT_TRUE(calendar->ClaimDay(1).granted);
  // Two granted days of 30 diamonds each; the refused claims in between added nothing.
  EXPECT_EQ(Gems(), 60);

  // The clock moved back: the start date never moves, claimed days stay claimed.
  Advance(-kDay);
  calendar->CheckShowIconDailyReward();
  EXPECT_EQ(calendar->DaysPassed, 0);
  EXPECT_FALSE(calendar->ClaimDay(0).granted);
  // Now 8 March 10:00, so the index goes below zero.
  Advance(-2 * kDay);
  calendar->CheckShowIconDailyReward();
  EXPECT_EQ(calendar->DaysPassed, -1);
  // A negative index locks the whole calendar, including days 0 and 1 that were already claimed.
  EXPECT_EQ(Cells(), std::vector<S>(7, S::Locked));
  EXPECT_FALSE(calendar->ClaimDay(0).granted);
  EXPECT_EQ(state.StartTimeDailyReward.Date(), DateTime(2026, 3, 10));
  EXPECT_EQ(Gems(), 60);
}

TEST_F(CalendarTest, MissedDaysWaitForAnAdOrShowOfflineAndTheLastDayEndsTheIcon) {
  calendar->CheckShowIconDailyReward();
  Advance(3 * kDay);
  calendar->CheckShowIconDailyReward();
  // Index 3 is today: 0 to 2 were missed, 4 to 6 lie ahead.
  EXPECT_EQ(Cells(true), (std::vector<S>{S::NeedShowAds, S::NeedShowAds, S::NeedShowAds, S::Active, S::Locked,
                                         S::Locked, S::Locked}));
  // The same missed day without the chance to reclaim it shows as offline instead of asking for an
  // ad.
  EXPECT_EQ(Cells(false)[0], S::Offline);
  // A missed day is granted through the same claim (the cell asks for the ad first).
  EXPECT_TRUE(calendar->ClaimDay(1).granted);
  EXPECT_EQ(Cells()[1], S::Claimed);

  Advance(10 * kDay);
  calendar->CheckShowIconDailyReward();
  // 3 + 10 days, well past the last index 6; the index is not capped at the list's end.
  EXPECT_EQ(calendar->DaysPassed, 13);
  // Day 1 was claimed above and is refused here; the other five are granted, which leaves index 6
  // as the sole open day.
  for (int day = 0; day < 6; ++day) calendar->ClaimDay(day);
  EXPECT_TRUE(calendar->CheckHasRewardNotReceive()) << "day 7 is still open";
  EXPECT_TRUE(calendar->IsAvailableDailyReward());
  EXPECT_TRUE(calendar->ClaimDay(6).granted);
  EXPECT_FALSE(calendar->CheckHasRewardNotReceive());
  EXPECT_FALSE(calendar->IsAvailableDailyReward());
}

TEST_F(CalendarTest, AnItemDayGrantsTheItemOrItsCompensation) {
  AssetBundle bundle;
  bundle.SetText("Equipment", R"({"8":{"name":"Rope","type":"paid","rarity":"Uncommon","max_level_upgrade":10},
                                  "27":{"name":"Dragon","type":"paid","rarity":"Epic","max_level_upgrade":20}})");
  EquipmentDatabase::LoadEquipmentDatabase("Equipment", &bundle);
  calendar->CheckShowIconDailyReward();
  // Index 6 makes both item days claimable, day 3 as a missed one and day 7 as today's.
  Advance(6 * kDay);
  calendar->CheckShowIconDailyReward();

  // The reward number is one above the item id, so 9 means id 8.
  const DailyEventManager::Claim day3 = calendar->ClaimDay(2);  // "rewardItem" 9: item 8
  EXPECT_EQ(day3.itemId, 8);
  EXPECT_EQ(day3.diamonds, 0);
  EXPECT_TRUE(state.HasEquipmentItem(8));

  // Owning the item beforehand forces the compensation branch.
  state.AddNewEquipmentItem(27, 1, 0, 0);
  const DailyEventManager::Claim day7 = calendar->ClaimDay(6);  // item 27 owned: 100 + 200
  EXPECT_EQ(day7.itemId, -1);
  EXPECT_EQ(day7.diamonds, 300);

  // An item the table lacks still pays its compensation.
  bundle.SetText("Equipment", R"({"1":{"name":"Other","type":"paid","rarity":"Rare","max_level_upgrade":5}})");
  EquipmentDatabase::LoadEquipmentDatabase("Equipment", &bundle);
  // Without this, day 3 would be refused as already claimed. Clearing the items as well makes the
  // absent table row, not ownership, the cause of the compensation.
  state.DaysReceiveReward.clear();
  state.EquipmentItems.clear();
  const DailyEventManager::Claim missing = calendar->ClaimDay(2);
  EXPECT_TRUE(missing.granted);
  EXPECT_EQ(missing.itemId, -1);
  EXPECT_EQ(missing.diamonds, 50);
}

TEST_F(CalendarTest, ARemoteListIsReadAndAShortOneBoundsTheCalendar) {
  auto& settings = engine.settings();
  settings.SetString("DailyEventManager_RewardDetails",
                     R"([{"Title":"\"First\"","rewardValue":5}, 7, {"Title":"Second","rewardValue":-3,"rewardItem":2}])");
  calendar->RemoteConfigUpdate(false);
  ASSERT_EQ(calendar->DailyRewardItemProperties.size(), 2u) << "an element that is no day is skipped";
  EXPECT_EQ(calendar->DailyRewardItemProperties[0].Title, "First");
  EXPECT_EQ(calendar->DailyRewardItemProperties[1].rewardValue, 0) << "no negative diamonds";
  // Two valid days remain, so the last index is 1.
  EXPECT_EQ(calendar->LastDayIndex(), 1);

  calendar->CheckShowIconDailyReward();
  Advance(4 * kDay);
  calendar->CheckShowIconDailyReward();
  calendar->ClaimDay(0);
  // The second day's rewardItem 2 is item id 1, owned here before the claim.
  state.AddNewEquipmentItem(1, 1, 0, 0);
  calendar->ClaimDay(1);
  EXPECT_FALSE(calendar->CheckHasRewardNotReceive()) << "days the list does not have are never waiting";
  // Index 3 has been reached by date (4 days passed) but lies beyond the two-day list.
  EXPECT_FALSE(calendar->ClaimDay(3).granted);

  settings.SetString("DailyEventManager_RewardDetails", "[]");
  calendar->RemoteConfigUpdate(false);
  EXPECT_EQ(calendar->DailyRewardItemProperties.size(), 7u) << "an empty list keeps the built-in days";
}

TEST_F(CalendarTest, AFailedTimeReadStartsTheCalendarOnTheDeviceDate) {
  // Connected but failing: the time read is attempted and brings no date, unlike the offline start
  // of the other tests.
  engine.network().SetReachable(true);
  server->SetMode(sdk::LocalTimeServer::Mode::Fail);
  calendar->CheckShowIconDailyReward();
  EXPECT_EQ(state.StartTimeDailyReward.Date(), DateTime(2026, 3, 10));
  EXPECT_EQ(calendar->DaysPassed, 0);

  // A save whose start came from a failed read starts again today, keeping its claims.
  state.StartTimeDailyReward = DateTime::MinValue();
  // Day 0 counts as claimed before the restart, so restarting must not pay it a second time.
  state.DaysReceiveReward = {0};
  calendar->CheckShowIconDailyReward();
  EXPECT_EQ(state.StartTimeDailyReward.Date(), DateTime(2026, 3, 10));
  EXPECT_EQ(calendar->DaysPassed, 0);
  EXPECT_FALSE(calendar->ClaimDay(0).granted);
}

TEST_F(CalendarTest, TheRemindFlagFollowsTheWholeDate) {
  struct Case {
    DateTime lastPlay;
    bool remind;
  };
  // Now is 10 March 10:00. The second case is just 12 hours back yet another date, and the third
  // would pass for today if the day of the month alone were compared.
  const Case cases[] = {
      {DateTime(2026, 3, 10, 8, 0, 0), false},  // earlier today
      {DateTime(2026, 3, 9, 22, 0, 0), true},
      {DateTime(2026, 2, 10, 10, 0, 0), true},  // the same day of an earlier month is another day
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastPlay.ToIsoString());
    state.LastPlayTime = c.lastPlay;
    calendar->DaysPassed = 0;
    calendar->CheckShowIconDailyReward();
    EXPECT_EQ(state.IsShowDailyRewardRemind, c.remind);
  }
}

}  // namespace
