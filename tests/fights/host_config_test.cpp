// The host's configuration on the whole game: the fight switches and the battle-pass event with
// their device cache, and the event clock that renews an event run whose end has passed.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/game_config_manager.h"
#include "fights/game_mini_manager.h"
#include "room/level_up_fixture.h"
#include "support/fake_remote_config_service.h"

namespace {

struct HostConfigTest : LevelUpFixture {
  static GameMiniManager& Host() { return *GameMiniManager::Instance(); }
  // The host as the code builds it, before any configuration.
  static void BuiltIn() {
    GameMiniManager& h = Host();
    h.isBattlePassEvent = h.isUseNewFinishMove = h.isUseIdleMoving = h.isUseIdlePoseHP = true;
    h.isUseFacialTraining = h.isUseFacialFighting = h.isUseCameraShake = true;
    h.showBattlePassIntroPopup = false;
    h.countdownDays = 30;
  }
  static double DaysLeft() { return (State().timeEndBattlePass - DateTime::Now()).TotalDays(); }
};

TEST_F(HostConfigTest, AnOnlineConfigurationAppliesAndAnOfflineStartReadsItBackFromTheCache) {
  FetchOnline({{"config_battlepass_event", R"({"enable": false, "countdown": 14, "showIntroPopup": true})"},
               {"config_fighting", R"({"finish_move": false, "idle_moving": true, "idle_hp_pose": false,
                                       "facial_expression_training": false, "facial_expression_fighting": true,
                                       "camera_shake": false})"}});
  if (HasFatalFailure()) return;
  int finished = 0;
  for (bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "offline, from the cache");
    BuiltIn();
    Host().RemoteConfigUpdate(online, [&finished] { ++finished; });
    EXPECT_FALSE(Host().IsBattlePassEvent());
    EXPECT_EQ(Host().countdownDays, 14);
    EXPECT_TRUE(Host().ShowBattlePassIntroPopup());
    EXPECT_FALSE(Host().IsUseNewFinishMove());
    EXPECT_TRUE(Host().IsUseIdleMoving());
    EXPECT_FALSE(Host().IsUseIdlePoseHP());
    EXPECT_FALSE(Host().IsUseFacialTraining());
    EXPECT_TRUE(Host().IsUseFacialFighting());
    EXPECT_FALSE(Host().IsUseCameraShake());
  }
  EXPECT_EQ(finished, 2);
}

TEST_F(HostConfigTest, AFetchedEventDocumentKeepsWhatItLacksButSwitchesAMissingIntroOff) {
  struct Case {
    const char* document;
    bool enable;
    int countdown;
    bool intro;
  };
  // Each starts from enable false, countdown 7 and the intro on.
  for (const Case& c : {Case{R"({"enable": true})", true, 7, false},   // no countdown: kept
                        Case{R"({"countdown": 20})", false, 20, false},
                        Case{"null", false, 7, true},                  // null: nothing changes
                        Case{R"({"countdown": 0, "showIntroPopup": true})", false, 7, true},  // refused
                        Case{R"({"countdown": -3})", false, 7, false},
                        Case{R"({"countdown": 100000})", false, 7, false}}) {
    SCOPED_TRACE(c.document);
    FetchOnline({{"config_battlepass_event", c.document}});
    if (HasFatalFailure()) return;
    Host().isBattlePassEvent = false;
    Host().countdownDays = 7;
    Host().showBattlePassIntroPopup = true;
    Host().RemoteConfigUpdate(true);
    EXPECT_EQ(Host().IsBattlePassEvent(), c.enable);
    EXPECT_EQ(Host().countdownDays, c.countdown);
    EXPECT_EQ(Host().ShowBattlePassIntroPopup(), c.intro);
  }
}

TEST_F(HostConfigTest, AnEventRunWhoseEndHasPassedGetsANewEndAndKeepsItsProgress) {
  // The fresh game's first start-up has opened a run of the built-in 30 days.
  EXPECT_NEAR(DaysLeft(), 30, 0.01);
  EXPECT_EQ(Host().TimeEndBattlePass(), State().timeEndBattlePass);

  // A run still going is left alone.
  const DateTime running = DateTime::Now().AddDays(3);
  State().timeEndBattlePass = running;
  Host().RemoteConfigUpdate(false);
  EXPECT_EQ(State().timeEndBattlePass, running);

  // An expired run starts again for the configured length; its progress and claims stay.
  State().timeEndBattlePass = DateTime::Now().AddDays(-2);
  State().BattlePassEventProgress = 5;
  Host().countdownDays = 10;
  Host().UpdateBattlePassEventClock();
  EXPECT_NEAR(DaysLeft(), 10, 0.01);
  EXPECT_EQ(Host().TimeEndBattlePass(), State().timeEndBattlePass);
  EXPECT_EQ(State().BattlePassEventProgress, 5);
}

}  // namespace
