// The daily reward calendar and the daily missions as a player meets them: reached by play at
// level 2, claimed through the calendar's cells and the mission cell, and carried over days by
// moving the phone's clock and starting the game again.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "app/driver.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "engine/ui/screen_readout.h"
#include "room/game_room_manager.h"
#include "support/scenario_test.h"
#include "ui/level_up_popup_menu.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"
#include "ui/new_item_popup_menu.h"

namespace {

struct DailyScenario : ScenarioTest {
  void SetUp() override {
    ScenarioTest::SetUp();
    driver_ = std::make_unique<cavolta::Driver>(Options(), out, err);
    // The days are counted on the phone's local clock: begin at the next local noon, so an hour
    // later is still the same day whenever the test runs.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const long sinceMidnight = local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
    const long toNoon = (12 * 3600L - sinceMidnight + 24 * 3600L) % (24 * 3600L);
    Run("clock +" + std::to_string(toNoon));
    Start(*driver_);
    Run("wait 3");
  }
  void TearDown() override {
    if (driver_) driver_->Quit();
    driver_.reset();
    ScenarioTest::TearDown();
  }
  void Run(const std::string& line) { ScenarioTest::Run(*driver_, std::vector<std::string>{line}); }
  std::string Screen() { return ScenarioTest::Screen(*driver_); }
  bool Shows(const std::string& text) { return Screen().find(text) != std::string::npos; }
  static bool Clickable(const char* name) { return engine::ScreenReadout::FindButton(name) != nullptr; }
  // Quits, moves the phone's clock and starts again; the app-open ad of the launch is watched.
  void ComeBackAfter(const std::string& clock) {
    Run("quit");
    Run("clock " + clock);
    Run("start");
    Run("wait 9");
  }
  // Comes back after `clock` and opens the calendar from its icon.
  void OpenCalendarAfter(const std::string& clock) {
    ComeBackAfter(clock);
    Run("click DailyRewardButton");
  }
  static bool DotShown() {
    const MainMenu* screen = MainMenu::Instance();
    return screen && screen->_dailyRewardNotiDot && screen->_dailyRewardNotiDot->activeInHierarchy();
  }

  // Plays level 1 through: upgrades with the money the cycles pay, then the level-up and its popups.
  void PlayToLevelTwo() {
    for (int i = 0; i < 400 && !Clickable("BtnLevelUp"); ++i) {
      if (Clickable("Power/None")) Run("click Power/None");
      if (Clickable("Weight/None")) Run("click Weight/None");
      Run("wait 1");
    }
    ASSERT_TRUE(Clickable("BtnLevelUp")) << Screen();
    Run("click BtnLevelUp");
    for (int i = 0; i < 240 && (GameRoomManager::Instance()->IsLevelUpInProgress() || State().Progress < 2); ++i) {
      if (Clickable("Claim")) Run("click Claim");
      if (Clickable("OK")) Run("click OK");
      Run("wait 0.25");
    }
    ASSERT_EQ(State().Progress, 2) << Screen();
    Run("wait 1");
  }

  std::unique_ptr<cavolta::Driver> driver_;
};

constexpr const char* kCells[] = {"ClaimDay1", "ClaimDay2", "ClaimDay3", "ClaimDay4",
                                  "ClaimDay5", "ClaimDay6", "ClaimDay7"};

// The calendar's cells a player can tap now, as "1 4" (days, from 1).
std::string ClaimableDays() {
  std::string days;
  for (int i = 0; i < 7; ++i)
    if (engine::ScreenReadout::FindButton(kCells[i])) days += (days.empty() ? "" : " ") + std::to_string(i + 1);
  return days;
}

TEST_F(DailyScenario, EachCalendarDayIsClaimedOnceOnItsDateAndAMissedDayForAnAd) {
  EXPECT_FALSE(Clickable("DailyRewardButton")) << "the calendar waits for level 2";
  PlayToLevelTwo();
  ASSERT_TRUE(Clickable("DailyRewardButton")) << Screen();
  EXPECT_TRUE(DotShown());

  // Day 1: the first cell, once.
  const int gems = State().GetCoin();
  Run("click DailyRewardButton");
  EXPECT_EQ(ClaimableDays(), "1") << Screen();
  EXPECT_TRUE(Shows("Day7/DayTitle: Day 7 *")) << Screen();
  Run("click ClaimDay1");
  EXPECT_EQ(State().GetCoin(), gems + 30);
  EXPECT_EQ(ClaimableDays(), "");
  Run("click Close");
  Run("wait 1");
  EXPECT_FALSE(DotShown());
  Run("click DailyRewardButton");
  EXPECT_EQ(ClaimableDays(), "");
  Run("click Close");

  // The next date, after a restart: the second cell.
  OpenCalendarAfter("+1d");
  EXPECT_EQ(ClaimableDays(), "2") << Screen();
  Run("click ClaimDay2");
  EXPECT_EQ(State().GetCoin(), gems + 60);
  Run("click Close");

  // A day skipped: today is day 4, and the missed day 3 is offered for a rewarded ad.
  OpenCalendarAfter("+2d");
  EXPECT_EQ(ClaimableDays(), "3 4") << Screen();
  EXPECT_TRUE(Shows("ClaimDay3/Label:  Reclaim")) << Screen();  // after the ad mark
  Run("click ClaimDay4");
  EXPECT_EQ(State().GetCoin(), gems + 100);
  EXPECT_FALSE(State().HasEquipmentItem(8));
  Run("ads next complete");
  Run("click ClaimDay3");
  EXPECT_FALSE(State().HasEquipmentItem(8)) << "nothing before the ad has paid";
  Run("wait 7");
  EXPECT_TRUE(State().HasEquipmentItem(8)) << Screen();
  EXPECT_TRUE(Shows("EquipmentPackagePopup(Clone)")) << "the item's card: " << Screen();
  EXPECT_EQ(ClaimableDays(), "");
  Run("click Close");

  // The clock moved back: nothing is granted twice, and forward again nothing new either.
  OpenCalendarAfter("-3d");
  EXPECT_EQ(ClaimableDays(), "") << Screen();
  Run("click Close");
  OpenCalendarAfter("+3d");
  EXPECT_EQ(ClaimableDays(), "") << Screen();
  EXPECT_EQ(State().GetCoin(), gems + 100);
  EXPECT_EQ(State().DaysReceiveReward, (std::vector<int>{0, 1, 3, 2}));
}

// The phone put away overnight: back the next day without a restart, the next cell is today's.
TEST_F(DailyScenario, AReturnFromTheBackgroundOnTheNextDayOffersTheNextCell) {
  PlayToLevelTwo();
  Run("click DailyRewardButton");
  Run("click ClaimDay1");
  Run("click Close");
  Run("wait 1");
  EXPECT_FALSE(DotShown());
  Run("pause");
  Run("clock +1d");
  Run("resume");
  Run("wait 2");
  EXPECT_TRUE(DotShown());
  Run("click DailyRewardButton");
  EXPECT_EQ(ClaimableDays(), "2") << Screen();
  const int gems = State().GetCoin();
  Run("click ClaimDay2");
  EXPECT_EQ(State().GetCoin(), gems + 30);
  Run("click Close");
  // Back the same day: nothing more.
  Run("pause");
  Run("clock +1h");
  Run("resume");
  Run("wait 2");
  Run("click DailyRewardButton");
  EXPECT_EQ(ClaimableDays(), "") << Screen();
}

TEST_F(DailyScenario, OfflineMissedDaysWaitForTheNetworkWhileTodayCanBeClaimed) {
  PlayToLevelTwo();
  Run("network off");
  OpenCalendarAfter("+2d");
  EXPECT_EQ(ClaimableDays(), "3") << Screen();
  EXPECT_TRUE(Shows("Day1/ClaimDay1/Label: Claim")) << Screen();
  Run("click ClaimDay3");
  EXPECT_TRUE(State().HasEquipmentItem(8));
  Run("click Close");
  Run("network on");
  OpenCalendarAfter("+1h");
  EXPECT_EQ(ClaimableDays(), "1 2") << Screen();
}

TEST_F(DailyScenario, MissionsCountWhatThePlayerDoesAreClaimedOnceAndANewDayStartsThemAgain) {
  PlayToLevelTwo();
  ASSERT_TRUE(Shows("MissionContent: Upgrade POWER 10 times    0/10")) << Screen();
  EXPECT_TRUE(Shows("MissionMinimizedTitle: Daily 1/10"));

  // Weight upgrades do not count for the Power mission; Power upgrades do, up to ten.
  Run("click Weight/None");
  EXPECT_TRUE(Shows("MissionMinimizedContent: 0/10")) << Screen();
  for (int i = 0; i < 60 && !Shows("MissionMinimizedContent: 10/10"); ++i) {
    Run("click Power/None");
    Run("wait 1");
  }
  ASSERT_TRUE(Shows("MissionMinimizedContent: 10/10")) << Screen();
  for (int i = 0; i < 10; ++i) {
    Run("click Power/None");
    Run("wait 1");
  }
  EXPECT_TRUE(Shows("MissionMinimizedContent: 10/10")) << Screen();

  // The folded cell unfolds on a tap; a tap on the unfolded completed cell claims it, once.
  const int gems = State().GetCoin();
  Run("click DailyMissionCell");
  Run("wait 0.5");
  Run("click DailyMissionCell");
  EXPECT_EQ(State().GetCoin(), gems + 50);
  out.str("");
  Run("events 1 daily_mission_progression");
  EXPECT_NE(out.str().find(R"("current_mission":1,"id_mission":1)"), std::string::npos) << out.str();
  EXPECT_TRUE(Shows("MissionTitle: Daily Quest 2/10")) << Screen();
  EXPECT_TRUE(Shows("MissionContent: Upgrade WEIGHT 10 times    0/10")) << Screen();
  Run("wait 6");  // the cell folds by itself
  Run("click DailyMissionCell");
  Run("wait 0.5");
  Run("click DailyMissionCell");  // not complete: it folds again
  EXPECT_EQ(State().GetCoin(), gems + 50);
  Run("wait 1");
  Run("click Weight/None");
  EXPECT_TRUE(Shows("MissionMinimizedContent: 1/10")) << Screen();

  // Kept across a restart on the same day.
  ComeBackAfter("+1h");
  EXPECT_TRUE(Shows("MissionContent: Upgrade WEIGHT 10 times    1/10")) << Screen();

  // The next day: the chain starts again from the first mission.
  ComeBackAfter("+1d");
  EXPECT_TRUE(Shows("MissionTitle: Daily Quest 1/10")) << Screen();
  EXPECT_TRUE(Shows("MissionContent: Upgrade POWER 10 times    0/10")) << Screen();
  EXPECT_EQ(State().GetCoin(), gems + 50);
}

}  // namespace
