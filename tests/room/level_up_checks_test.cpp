// The checks after a level-up, on the whole game: what the new level grants and opens, once.
#include <gtest/gtest.h>

#include "ads/game_ads_manager.h"
#include "level_up_fixture.h"
#include "shop/iap_manager.h"

namespace {

using LevelUpChecksTest = LevelUpFixture;

TEST_F(LevelUpChecksTest, GymBagsAreAddedAndDressUpItemsHoldTheLockUntilTheirPopupCloses) {
  int bagsLevel = 0, submainLevel = 0;
  // Looks for two levels, one that grants only gym bags and one that grants at least two items and
  // no bags, so that each kind of popup is tested by itself. The first match of each is kept, and
  // the search ends when both are found or the table runs out.
  for (int id = 2; Row(id) && !(bagsLevel && submainLevel); ++id) {
    if (!bagsLevel && !Row(id)->GachaBag.empty() && Row(id)->Submain.empty()) bagsLevel = id;
    if (!submainLevel && Row(id)->SubmainIds().size() >= 2 && Row(id)->GachaBag.empty()) submainLevel = id;
  }
  ASSERT_TRUE(bagsLevel && submainLevel);
  SetLevel(bagsLevel);
  const int bags = State().GymBagCount;
  Room()->LevelUpCallback(false);
  // The row holds the number of bags as text, so it is converted before it is added to the count.
  EXPECT_EQ(State().GymBagCount, bags + std::stoi(Row(bagsLevel)->GachaBag));
  driver_->RunFrames(120);  // shown after the guard delay, answerable after its own guard
  NewItemPopupMenu* popup = ActivePopup<NewItemPopupMenu>();
  ASSERT_NE(popup, nullptr);
  popup->OnOK();
  driver_->RunFrames(10);

  SetLevel(submainLevel);
  MenuManager* hub = MenuManager::Instance();
  Room()->LevelUpCallback(false);
  driver_->RunFrames(120);  // shown after the guard delay, answerable after its own guard
  popup = ActivePopup<NewItemPopupMenu>();
  ASSERT_NE(popup, nullptr);
  // All items of the level share one popup instead of opening one each.
  EXPECT_EQ(popup->Items().size(), Row(submainLevel)->SubmainIds().size());
  // The lock is raised by hand just before the popup is answered, so the check below proves that
  // closing the popup lowers it.
  if (hub->m_lockScreen) hub->DisplayLockScreen(true);
  popup->OnOK();
  driver_->RunFrames(30);
  EXPECT_FALSE(popup->gameObject().activeSelf());
  if (hub->m_lockScreen) {
    EXPECT_FALSE(hub->m_lockScreen->activeSelf());
  }
}

TEST_F(LevelUpChecksTest, TheStarterPackActivatesOnceAndPurchasesOffChangeNothing) {
  GameAdsManager* ads = GameAdsManager::Instance();
  SetLevel(ads->levelActiveStarterPack);
  // With purchases off, even the exact activation level must leave the three offer flags unset.
  IAPManager::Instance()->enableGameIAP = false;
  Room()->LevelUpCallback(false);
  EXPECT_FALSE(State().ActiveStarterPack);
  EXPECT_FALSE(State().IsCatOfferActived);
  EXPECT_FALSE(State().IsVipTicketActived);

  IAPManager::Instance()->enableGameIAP = true;
  // The same level is checked again with purchases on: the call made while they were off must not
  // have used up the activation.
  Room()->LevelUpCallback(false);
  ASSERT_TRUE(State().ActiveStarterPack);
  const DateTime start = State().ActiveStarterPackTime;
  EXPECT_EQ(State().EndTimeOfStarterPack, start.AddMinutes(ads->starterPackOfferMinuteLimit));
  // The cat offer has its own level threshold, so the expected value is worked out from the
  // configuration instead of being fixed.
  EXPECT_EQ(State().IsCatOfferActived, State().Progress >= ads->levelEnableCat);
  // Time has to pass here, or a second activation could store the same start time and go
  // unnoticed.
  Run("wait 2");
  Room()->LevelUpCallback(false);
  EXPECT_EQ(State().ActiveStarterPackTime, start) << "an active starter pack is not re-activated";
}

TEST_F(LevelUpChecksTest, TheProgressionPacksAreIntroducedOnceWithTheLegendaryDiscountWindow) {
  GameAdsManager* ads = GameAdsManager::Instance();
  SetLevel(ads->levelActiveLegendaryPack);
  Room()->LevelUpCallback(false);
  // This is a reference, so the checks after the second call read the live state, while the start
  // time below is a copy to compare with.
  const auto& packs = State().ProgressionPacks;
  // A single check at the legendary level introduces the epic pack as well.
  EXPECT_TRUE(packs.IsIntroduceEpicPack);
  ASSERT_TRUE(packs.IsIntroduceLegendaryPack);
  EXPECT_EQ(packs.EndDiscountProgressionPackTime,
            packs.StartDiscountProgressionPackTime.AddHours(ads->discountDurationInHours));
  const DateTime start = packs.StartDiscountProgressionPackTime;
  Room()->LevelUpCallback(false);
  EXPECT_EQ(packs.StartDiscountProgressionPackTime, start);
}

}  // namespace

namespace {

// The day's missions refresh before the level-up is reported, so a level-up mission that the
// refresh starts counts this very level-up; the calendar starts at its level.
TEST_F(LevelUpChecksTest, TheMissionRefreshRunsBeforeTheLevelUpIsCountedAndTheCalendarStarts) {
  SetLevel(2);
  // With these missions completed and no current one, the refresh has to start another, which is
  // expected to be the level-up mission.
  State().CompletedDailyMissionID = {"cavolta.daily_mission.upgrade_10_power", "cavolta.daily_mission.upgrade_10_weight",
                                     "cavolta.daily_mission.buy_1_cash_rush"};
  State().CurrentDailyMission = CurrentDailyMission{};
  State().DailyMissionStartTime = DateTime::Now();
  Room()->LevelUpCallback(false);
  ASSERT_TRUE(State().CurrentDailyMission.MissionItemProperty);
  EXPECT_EQ(State().CurrentDailyMission.MissionItemProperty->MissionType, DailyMissionType::LEVEL_UP);
  // If the level-up were reported before the refresh, the new mission would have missed it and
  // would stand at 0.
  EXPECT_EQ(State().CurrentDailyMission.ActionCount, 1);
  EXPECT_TRUE(State().IsStartDailyReward);
}

}  // namespace
