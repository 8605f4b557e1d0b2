// Daily missions: the list's parse, the day's chain with its counting and claims, and the daily
// reset from one time source.
#include "progression/daily_mission_manager.h"

#include <gtest/gtest.h>

#include "daily_fixture.h"

namespace {

using T = DailyMissionType;

// Runs the day's mission chain on the fixture's level-2 player. Tests report actions by type,
// claim the active mission, which moves the chain on, and refresh it after moving the clock.
// Progress and claims are kept in the shared state, so they survive refreshes and a reload of the
// list.
class MissionsTest : public DailyFixture {
 protected:
  MissionsTest() {
    missions = engine::GameObject::Create("DailyMissionManager")->AddComponent<DailyMissionManager>();
    // The list has to be loaded before LoadingStartGame, which picks the first mission from it.
    missions->RemoteConfigUpdate(false);
    missions->LoadingStartGame();
  }
  std::string ActiveId() const {
    const DailyMissionItemProperty* m = missions->ActiveMission();
    // Keeps the part after the last dot. Without a dot, rfind gives npos, and npos + 1 wraps to 0,
    // so the whole id is returned. An empty string means no mission is active.
    return m ? m->MissionID.substr(m->MissionID.rfind('.') + 1) : "";
  }
  void Report(T type, int times = 1) {
    for (int i = 0; i < times; ++i) missions->CheckingUpdateMissionProgress(type);
  }
  // Completes and claims the active mission.
  void Finish() {
    const DailyMissionItemProperty* m = missions->ActiveMission();
    // A failed ASSERT leaves this helper alone; the calling test goes on.
    ASSERT_NE(m, nullptr);
    // Type and count are copied into the call before progress changes. Reporting the full
    // requirement is fine after partial progress, as surplus actions are not counted.
    Report(m->MissionType, m->ActionCountRequire);
    missions->SetMissionCompleted();
  }

  DailyMissionManager* missions = nullptr;
};

TEST(MissionList, TypesMatchByNameIgnoringCaseAndQuotes) {
  struct Case {
    const char* text;
    T type;
  };
  for (const Case c : {Case{"UPGRADE_POWER", T::UPGRADE_POWER}, Case{"upgrade_weight", T::UPGRADE_WEIGHT},
                       Case{"\"Level_Up\"", T::LEVEL_UP}, Case{"Trivia", T::TRIVIA}, Case{"JUMP", T::NONE},
                       Case{"", T::NONE}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DailyMissionManager::ParseMissionType(c.text), c.type);
  }
  bool ok = false;
  // The list mixes in values that need tolerance: quotes inside strings, a level given as text,
  // and an element that is no object. The last is skipped without failing the parse.
  const auto list = DailyMissionManager::ParseMissions(
      R"([{"MissionID":"\"a\"","MissionEnable":true,"MissionEnableLevel":"2","MissionType":"level_up",
           "ActionCountRequire":3,"MissionContent":"\"Do it\"","RewardDiamond":7}, "x"])",
      ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].MissionID, "a");
  EXPECT_EQ(list[0].MissionContent, "Do it");
  EXPECT_EQ(list[0].MissionEnableLevel, 2);
  EXPECT_EQ(list[0].MissionType, T::LEVEL_UP);
  // Valid JSON, but an object rather than an array, so the parse reports failure.
  DailyMissionManager::ParseMissions("{}", ok);
  EXPECT_FALSE(ok);
}

TEST_F(MissionsTest, AtLevelTwoTheChainCountsEachMissionAndGrantsItOnce) {
  ASSERT_EQ(missions->DailyMissionItemProperties.size(), 10u);
  EXPECT_EQ(ActiveId(), "upgrade_10_power");
  EXPECT_EQ(missions->FullTitle(), "Daily Quest 1/10");
  EXPECT_EQ(missions->MinimizedTitle(), "Daily 1/10");
  EXPECT_EQ(missions->RewardText(), "<size=35><sprite=0></size> 50");

  Report(T::UPGRADE_WEIGHT, 3);  // not the active type
  Report(T::UPGRADE_POWER, 9);
  EXPECT_EQ(missions->FullContent(), "Upgrade POWER 10 times    9/10");
  EXPECT_FALSE(missions->IsCompleteCurrentMission);
  // 9 + 2 would be 11; the count stops at 10.
  Report(T::UPGRADE_POWER, 2);  // the eleventh stays at the requirement
  EXPECT_TRUE(missions->IsCompleteCurrentMission);
  EXPECT_EQ(missions->MinimizedContent(), "10/10");

  // The first call pays 50 and activates the next mission at 0/10. The second finds that one
  // incomplete, so the balance stays at 50 and one id is recorded.
  missions->SetMissionCompleted();
  missions->SetMissionCompleted();  // nothing left to claim
  EXPECT_EQ(state.GetCoin(), 50);
  EXPECT_EQ(state.CompletedDailyMissionID.size(), 1u);
  EXPECT_EQ(ActiveId(), "upgrade_10_weight");
  EXPECT_EQ(missions->FullTitle(), "Daily Quest 2/10");
  EXPECT_EQ(missions->MinimizedContent(), "0/10");

  // The rest of a level-2 day, then nothing until tomorrow.
  Finish();
  EXPECT_EQ(ActiveId(), "buy_1_cash_rush");
  Finish();
  EXPECT_EQ(ActiveId(), "upgrade_1_level");
  Finish();
  EXPECT_EQ(missions->ActiveMission(), nullptr);
  // Four claims in total: 50 from the first and 150 from the other three.
  EXPECT_EQ(state.GetCoin(), 200);
  Report(T::LEVEL_UP);
  EXPECT_EQ(state.GetCoin(), 200);
  // Positions count from 1, and an unknown id gives -1. This mission is tenth in the list yet
  // fourth in the level-2 chain, so the chain skips entries that do not open.
  EXPECT_EQ(missions->GetMissionIndex("cavolta.daily_mission.upgrade_1_level"), 10);
  EXPECT_EQ(missions->GetMissionIndex("nope"), -1);
}

TEST_F(MissionsTest, ANewDateStartsTheChainAgainOnceAndLosesAnUnclaimedMission) {
  Finish();
  // Complete but deliberately left unclaimed, to see what a new date does with it.
  Report(T::UPGRADE_WEIGHT, 10);
  EXPECT_TRUE(missions->IsCompleteCurrentMission);

  // Refreshes on the same day change nothing.
  missions->CheckShowAvailableDailyMission(true);
  EXPECT_EQ(ActiveId(), "upgrade_10_weight");
  EXPECT_TRUE(missions->IsCompleteCurrentMission);

  Advance(kDay);
  missions->CheckShowAvailableDailyMission(true);
  EXPECT_EQ(ActiveId(), "upgrade_10_power");
  // The count restarts at 1 and the claimed ids are emptied, so yesterday's first mission can be
  // earned again.
  EXPECT_EQ(state.DailyMissionCount, 1);
  EXPECT_TRUE(state.CompletedDailyMissionID.empty());
  EXPECT_EQ(state.GetCoin(), 50) << "the unclaimed mission was lost";
  // Progress made after the reset shows whether a second refresh on the same date would reset
  // again.
  Report(T::UPGRADE_POWER, 4);
  missions->CheckShowAvailableDailyMission(true);
  EXPECT_EQ(missions->MinimizedContent(), "4/10");

  // A clock moved back to yesterday evening is no new day.
  Advance(-12 * 3600);
  missions->CheckShowAvailableDailyMission(true);
  // The clock now reads 10 March 22:00, a different but earlier date than the last reset on 11
  // March. A plain "date differs" test would wipe the 4 actions.
  EXPECT_EQ(missions->MinimizedContent(), "4/10");
}

TEST_F(MissionsTest, AFailedNetworkReadNeverResetsTheChain) {
  engine.network().SetReachable(true);
  server->SetMode(sdk::LocalTimeServer::Mode::Fail);
  Report(T::UPGRADE_POWER, 3);
  // Repeated, since a failed read taken for a date could reset the chain on any refresh.
  for (int i = 0; i < 3; ++i) missions->CheckShowAvailableDailyMission(true);
  EXPECT_EQ(missions->MinimizedContent(), "3/10");
}

TEST_F(MissionsTest, TheActiveMissionKeepsItsSavedValuesWhenTheListChanges) {
  Report(T::UPGRADE_POWER, 2);
  engine.settings().SetString("DailyMissionManager_Missions",
                              R"([{"MissionID":"cavolta.daily_mission.upgrade_10_power","MissionEnable":true,
                                   "MissionEnableLevel":1,"MissionType":"UPGRADE_POWER","ActionCountRequire":3,
                                   "MissionContent":"Three","RewardDiamond":5}])");
  missions->RemoteConfigUpdate(false);
  // Loads again as at game start, with a mission already in progress.
  missions->LoadingStartGame();
  // The new list asks for 3 actions and has other text, but the running mission keeps its
  // requirement of 10 and its content. Just the position, 1/1 below, comes from the new list.
  EXPECT_EQ(missions->FullContent(), "Upgrade POWER 10 times    2/10");
  EXPECT_EQ(missions->FullTitle(), "Daily Quest 1/1");
}

TEST_F(MissionsTest, BelowTheLevelOrSwitchedOffThereIsNoMission) {
  // The fixture already activated a mission at level 2; clearing it lets the level check decide on
  // its own.
  state.CurrentDailyMission = CurrentDailyMission{};
  state.Progress = 1;
  missions->CheckShowAvailableDailyMission(true);
  EXPECT_EQ(missions->ActiveMission(), nullptr);
  Report(T::UPGRADE_POWER);
  EXPECT_EQ(state.CurrentDailyMission.ActionCount, 0);
  // The level is sufficient again, so the switch alone is what withholds the mission.
  state.Progress = 2;
  missions->DailyMissionEnable = false;
  missions->CheckShowAvailableDailyMission(true);
  EXPECT_EQ(missions->ActiveMission(), nullptr);
}

}  // namespace
