// The battle pass as a player meets it on the Tournament tab, through the driver: the tab opens
// the ladder at its level, a boss won with taps moves the ladder one rung up and offers the
// beaten rung's free ticket once (the current rung's only as a preview), the ad claim pays what
// the lucky spin shows, the intro shows once and the event counts down, and past the last
// rung the ladder shows complete and no fight starts, also after a restart; the fight waits
// behind its versus screen until the player taps it away.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ads/game_ads_manager.h"
#include "core/minigame_database.h"
#include "fights/battle_pass_popup_menu.h"
#include "fights/game_mini_manager.h"
#include "fights/get_reward_event_popup.h"
#include "fights/lucky_spin_2d.h"
#include "fights/win_vs_popup_menu.h"
#include "room/level_up_fixture.h"

namespace {

constexpr const char* kScreen = "BattlePassEventPopup(Clone)";
constexpr const char* kReward = "GetRewardEvent(Clone)";

struct BattlePassScenario : LevelUpFixture {
  void SetUp() override { ScenarioTest::SetUp(); }
  // Level-ups as the player plays them: the bar full, the level-up button, the popups and any
  // gate fight answered, until the level is `level`.
  void PlayTo(int level) {
    while (State().Progress < level && !HasFailure()) {
      const int from = State().Progress;
      FillBar();
      Run("frames 2");
      callbacks_ = Room()->levelUpCallbacks;
      Run("click BtnLevelUp");
      ASSERT_TRUE(FinishFlow(120)) << Screen();
      ASSERT_EQ(State().Progress, from + 1) << Screen();
    }
    // The level-up's last popups.
    for (int i = 0; i < 20 && ActivePopup<NewItemPopupMenu>(); ++i) {
      if (ActivePopup<NewItemPopupMenu>()->TimeRemaining() <= 0) Run("click newItemPopup(Clone)/OK");
      Run("wait 0.25");
    }
  }
  bool Shows(const std::string& text) { return Screen().find(text) != std::string::npos; }
  std::string Rung(int id, const char* ticket) {
    return std::string(kScreen) + "/MainView/List/Content/Rung_" + std::to_string(id) + "/" + ticket;
  }
  // The battle-pass fight from the screen's button: the versus screen tapped away once it offers
  // to continue, centre taps to the win, and the victory popup's continue.
  void FightAndWin() {
    Run("click BtnFight");
    Run("wait 1");
    ASSERT_NE(RunningFight(), nullptr) << Screen();
    EXPECT_EQ(RunningFight()->Id, "BossBattlePass");
    for (int i = 0; i < 40 && !Shows("VsPopup(Clone)/TapToContinue/Label"); ++i) Run("wait 0.25");
    Run("click VsPopup(Clone)/TapToContinue");
    WinTheFight();
  }
  // The running fight fought with centre taps to the win, then the victory popup's continue.
  void WinTheFight() {
    for (int i = 0; i < 400 && RunningFight(); ++i) {
      if (FightStep()) continue;
      if (ActivePopup<WinVSPopupMenu>() && ActivePopup<WinVSPopupMenu>()->TimeRemaining() <= 0)
        Run("click WinVSContinue");
      else
        Run("wait 0.25");
    }
    ASSERT_EQ(RunningFight(), nullptr) << Screen();
    Run("wait 3");  // the fade, then the ladder again
  }
  // What `n` training cycles of this level may pay meanwhile.
  static double Cycles(int n) { return n * State().TotalMoneyPerSecond() + 1e-6; }
  GetRewardEventPopup* RewardPopup() { return ActivePopup<GetRewardEventPopup>(); }
  void PastGuard() {
    for (int i = 0; i < 8 && RewardPopup() && RewardPopup()->TimeRemaining() > 0; ++i) Run("wait 0.25");
  }
};

TEST_F(BattlePassScenario, ABossWonWithTapsMovesTheLadderOneRungAndItsTicketIsClaimedOnce) {
  BootGame(false);
  PlayTo(5);
  Run("click BtnTournament");
  EXPECT_FALSE(Shows(kScreen));  // locked below its level
  PlayTo(6);
  Run("click BtnTournament");
  Run("wait 1");
  ASSERT_TRUE(Shows(std::string(kScreen) + "/MainView/BtnFight")) << Screen();
  EXPECT_TRUE(Shows(Rung(1, "FreeTicket/Value") + ": ")) << Screen();
  EXPECT_FALSE(Shows(Rung(1, "FreeTicket/Claim")));
  EXPECT_TRUE(Shows(Rung(1, "VipTicket/Lock")));
  EXPECT_TRUE(Shows(Rung(2, "FreeTicket/Lock")));

  Run("sounds");
  FightAndWin();
  EXPECT_EQ(State().BattlePassEventProgress, 2);
  EXPECT_TRUE(State().IsFirstBossClear);
  out.str("");
  Run("sounds");
  EXPECT_NE(out.str().find("Sound/Victory"), std::string::npos) << out.str();
  // The ladder is back with the beaten rung's free ticket offered at once.
  ASSERT_TRUE(Shows(kScreen)) << Screen();
  EXPECT_TRUE(Shows(Rung(2, "Selected")));
  ASSERT_NE(RewardPopup(), nullptr) << Screen();
  const auto rung = MinigameDatabase::GetBattlePass(1);
  ASSERT_EQ(rung->TypeOfFreeReward(), "cash");
  ASSERT_EQ(rung->TypeOfFreeRewardValue(), "time");
  PastGuard();
  const double money = State().GetMoney();
  const double paid = State().TotalMoneyPerSecond() * rung->FreeRewardValue();
  Run(std::string("click ") + kReward + "/Claim");
  EXPECT_NEAR(State().GetMoney(), money + paid, Cycles(1));
  Run("wait 1");
  EXPECT_TRUE(State().isClaimFreeTicketEvent(1));
  EXPECT_FALSE(Shows(Rung(1, "FreeTicket/Claim")));
  EXPECT_TRUE(Shows(Rung(1, "FreeTicket/Done"))) << Screen();

  // The rung being fought shows its reward as a preview that pays nothing.
  Run("click " + Rung(2, "FreeTicket"));
  ASSERT_NE(RewardPopup(), nullptr) << Screen();
  EXPECT_TRUE(Shows(std::string(kReward) + "/Claim (not interactable)")) << Screen();
  PastGuard();
  const double before = State().GetCoin();
  Run(std::string("click ") + kReward + "/Close");
  Run("wait 1");
  EXPECT_EQ(RewardPopup(), nullptr);
  EXPECT_EQ(State().GetCoin(), before);
  EXPECT_FALSE(State().isClaimFreeTicketEvent(2));

  // Tapped again, the claimed ticket offers nothing; a restart keeps it claimed.
  Run("click " + Rung(1, "FreeTicket"));
  Run("wait 1");
  EXPECT_EQ(RewardPopup(), nullptr);
  Run("quit");
  Boot();
  Run("click BtnTournament");
  Run("wait 1");
  EXPECT_TRUE(Shows(Rung(1, "FreeTicket/Done"))) << Screen();
  EXPECT_EQ(RewardPopup(), nullptr);
  EXPECT_EQ(State().BattlePassEventProgress, 2);
}

TEST_F(BattlePassScenario, TheAdClaimPaysTheAmountTimesTheSpinWhereTheArrowStopped) {
  BootGame(true);
  PlayTo(6);
  Run("click BtnTournament");
  Run("wait 1");
  FightAndWin();
  GetRewardEventPopup* popup = RewardPopup();
  ASSERT_NE(popup, nullptr) << Screen();
  LuckySpin2D* spin = popup->LuckySpin2D();
  ASSERT_NE(spin, nullptr);
  ASSERT_TRUE(spin->gameObject().activeInHierarchy()) << Screen();
  // The built-in slots.
  EXPECT_TRUE(Shows(std::string(kReward) + "/Ads/LuckySpin/Slots/Slot_3: X5")) << Screen();
  EXPECT_TRUE(Shows(std::string(kReward) + "/Ads/LuckySpin/Slots/Slot_1: X2"));
  for (int i = 0; i < 20 && !GameAdsManager::Instance()->IsRewardedReady(); ++i) Run("wait 0.5");
  PastGuard();
  Run("wait 0.1");
  const double money = State().GetMoney();
  const double amount = State().TotalMoneyPerSecond() * MinigameDatabase::GetBattlePass(1)->FreeRewardValue();
  Run("ads next complete");
  // The slot under the arrow when the player presses is what the ad pays.
  const auto shown = Spin(Screen(), kReward);
  ASSERT_TRUE(shown && shown->swinging) << Screen();
  const double multiplier = shown->multiplier;
  EXPECT_TRUE(multiplier == 2 || multiplier == 3 || multiplier == 5) << multiplier;
  Run(std::string("click ") + kReward + "/Ads/WatchAd");
  EXPECT_FLOAT_EQ(spin->Read(spin->ArrowAngle()).multiplier, multiplier);
  // Paid when the ad has played (the cycles go on paying meanwhile).
  for (int i = 0; i < 40 && !State().isClaimFreeTicketEvent(1); ++i) Run("wait 0.25");
  EXPECT_NEAR(State().GetMoney(), money + amount * multiplier, Cycles(30)) << Screen();
  EXPECT_TRUE(State().isClaimFreeTicketEvent(1));
}

TEST_F(BattlePassScenario, PastTheLastRungTheLadderIsCompleteAndNoFightStarts) {
  BootGame(false);
  PlayTo(6);
  const int last = MinigameDatabase::GetAllBattlePasses().back()->ID;
  // Twenty-nine fights and their rewards, in short: the last rung, and the bonuses won on the way.
  State().BattlePassEventProgress = last;
  State().AddHPPlayer(100000);
  State().AddDamagePlayer(100000);
  Run("click BtnTournament");
  Run("wait 1");
  EXPECT_TRUE(Shows(Rung(last, "Selected"))) << Screen();
  FightAndWin();
  EXPECT_EQ(State().BattlePassEventProgress, last + 1);
  ASSERT_TRUE(Shows(std::string(kScreen) + "/MainView/LadderComplete: LADDER COMPLETE")) << Screen();
  EXPECT_FALSE(Shows(std::string(kScreen) + "/MainView/BtnFight"));
  for (int i = 0; i < 8 && RewardPopup(); ++i) {
    PastGuard();
    Run(std::string("click ") + kReward + "/Claim");
    Run("wait 0.5");
  }
  Run("quit");
  Boot();
  Run("click BtnTournament");
  Run("wait 1");
  EXPECT_TRUE(Shows(std::string(kScreen) + "/MainView/LadderComplete: LADDER COMPLETE")) << Screen();
  EXPECT_FALSE(Shows(std::string(kScreen) + "/MainView/BtnFight"));
  const int fights = GameMiniManager::Instance()->fightsShown;
  Run("wait 2");
  EXPECT_EQ(GameMiniManager::Instance()->fightsShown, fights);
  EXPECT_EQ(RunningFight(), nullptr);
}

TEST_F(BattlePassScenario, TheIntroShowsOnceAndTheEventCountsItsDaysDown) {
  BootGame(true, R"({"config_battlepass_event": "{\"enable\": true, \"countdown\": 30, \"showIntroPopup\": true}"})");
  PlayTo(6);
  Run("click BtnTournament");
  Run("wait 1");
  ASSERT_TRUE(Shows("BattlePassIntro(Clone)/OK")) << Screen();
  EXPECT_FALSE(Shows(std::string(kScreen) + "/MainView/BtnFight"));
  Run("click BattlePassIntro(Clone)/OK");
  Run("wait 1");
  EXPECT_TRUE(Shows(std::string(kScreen) + "/MainView/BtnFight")) << Screen();
  // A fresh event run of 30 days: a little under 30 days are left.
  EXPECT_TRUE(Shows(std::string(kScreen) + "/MainView/Date: 29 DAYS 23H")) << Screen();
  Run("click " + std::string(kScreen) + "/BtnBack");
  Run("wait 1");
  Run("network off");  // online, the second opening offers the VIP ticket first
  Run("click BtnTournament");
  Run("wait 1");
  EXPECT_FALSE(Shows("BattlePassIntro(Clone)/OK"));
  EXPECT_TRUE(Shows(std::string(kScreen) + "/MainView/BtnFight")) << Screen();
}

// Nothing of the fight runs while the versus screen covers it (no timing bar, no turn, no HUD);
// the tap that closes it starts the fight, and after the win no versus screen is left over the
// ladder or the main screen.
TEST_F(BattlePassScenario, TheFightStartsOnlyWhenTheVersusScreenIsTappedAwayAndNoneStaysAfterIt) {
  BootGame(false);
  PlayTo(6);
  Run("click BtnTournament");
  Run("wait 1");
  ASSERT_TRUE(Shows(std::string(kScreen) + "/MainView/BtnFight")) << Screen();
  Run("click BtnFight");
  // The versus screen's whole reveal: the fight waits behind it.
  for (double t = 0; t < 4.5; t += 0.5) {
    Run("wait 0.5");
    ASSERT_NE(RunningFight(), nullptr) << Screen();
    out.str("");
    Run("fight");
    EXPECT_EQ(out.str().find("ready"), std::string::npos) << "at " << t << " s\n" << out.str();
    EXPECT_FALSE(Shows("BattleFight/FightHUD")) << Screen();
  }
  ASSERT_TRUE(Shows("VsPopup(Clone)/TapToContinue/Label: TAP TO CONTINUE")) << Screen();
  Run("click VsPopup(Clone)/TapToContinue");
  Run("wait 0.25");
  EXPECT_TRUE(Shows("BattleFight/FightHUD")) << Screen();
  EXPECT_FALSE(Shows("TAP TO CONTINUE"));
  WinTheFight();
  EXPECT_EQ(State().BattlePassEventProgress, 2);
  ASSERT_TRUE(Shows(kScreen)) << Screen();
  EXPECT_FALSE(Shows("TAP TO CONTINUE")) << Screen();
  for (int i = 0; i < 20 && Shows("GetRewardEvent(Clone)/Claim"); ++i) {
    Run("wait 1");
    Run("click GetRewardEvent(Clone)/Claim");
  }
  Run("wait 1");
  Run(std::string("click ") + kScreen + "/BtnBack");
  Run("wait 1");
  const std::string screen = Screen();
  EXPECT_EQ(screen.find("TAP TO CONTINUE"), std::string::npos) << screen;
  EXPECT_NE(screen.find("[button] Canvas/MainScreen/Bottom/Footer/BtnTournament\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("[button] Canvas/MainScreen/EconomyPanel/Power/None\n"), std::string::npos) << screen;
}

}  // namespace
