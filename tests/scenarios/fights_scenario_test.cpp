// The level gates' fights as a player meets them, through the driver: a fresh game played to the
// first punch-practice gate and to the first story-boss gate, fought with timed taps; the win pays
// once and the level-up goes on; a lost fight's popup continues with an ad or restarts; quitting
// in the middle of a fight leaves the gate to be fought again.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "ads/game_ads_manager.h"
#include "fights/minigame.h"
#include "core/submain_database.h"
#include "engine/ui/screen_readout.h"
#include "fights/punch.h"
#include "room/level_up_fixture.h"
#include "ui/level_up_popup_menu.h"
#include "ui/new_item_popup_menu.h"

namespace {

struct FightsScenario : LevelUpFixture {
  bool online = false;

  void SetUp() override { ScenarioTest::SetUp(); }
  void BootGame() { LevelUpFixture::BootGame(online); }

  std::string Fight() {
    out.str("");
    Run("fight");
    return out.str();
  }
  // A number of the `fight` read-out: the first one after `label`.
  double Read(const std::string& text, const std::string& label) {
    std::smatch m;
    const std::regex re(label + "\\s*([-0-9.]+)");
    EXPECT_TRUE(std::regex_search(text, m, re)) << label << " in\n" << text;
    return m.size() > 1 ? std::stod(m[1]) : -1;
  }
  // Answers the level-up flow's popups by their buttons.
  void AnswerPopups() {
    if (LevelUpPopupMenu* popup = ActivePopup<LevelUpPopupMenu>();
        popup && popup->goContinue && popup->goContinue->activeInHierarchy() && popup->TimeRemaining() <= 0)
      Run("click LevelUpPopup(Clone)/Claim");
    if (NewItemPopupMenu* popup = ActivePopup<NewItemPopupMenu>(); popup && popup->TimeRemaining() <= 0) Run("click OK");
  }
  // The level bar full, the level-up button pressed, its popup claimed: the gate's fight runs.
  void StartLevelUp() {
    FillBar();
    Run("frames 2");
    Run("click BtnLevelUp");
  }
  void EnterGate() {
    StartLevelUp();
    for (int i = 0; i < 80 && !RunningFight(); ++i) {
      AnswerPopups();
      Run("wait 0.25");
    }
    ASSERT_NE(RunningFight(), nullptr) << Screen();
  }
  // One attack aimed at `angle`, to its end.
  void Attack(double angle) {
    Run("fight aim " + std::to_string(angle));
    Run("tap");
    for (int i = 0; i < 40 && (!RunningFight() || !RunningFight()->Me.Ready) && !ResultPopup("winPopup") &&
                    !ResultPopup("LosePopup");
         ++i)
      Run("wait 0.25");
  }
  // Level-ups (fights at the centre of the window) until the level is `level`.
  void PlayTo(int level) {
    while (State().Progress < level && !HasFailure()) {
      const int from = State().Progress;
      StartLevelUp();
      for (int i = 0; i < 600 && (State().Progress == from || Room()->IsLevelUpInProgress()); ++i) {
        AnswerPopups();
        if (!FightStep()) Run("wait 0.25");
      }
      ASSERT_EQ(State().Progress, from + 1) << Screen();
    }
  }
  // Ends the level-up that the won fight continues.
  void FinishLevelUp() {
    for (int i = 0; i < 240 && (Room()->IsLevelUpInProgress() || ActivePopup<NewItemPopupMenu>()); ++i) {
      AnswerPopups();
      Run("wait 0.25");
    }
    EXPECT_FALSE(Room()->IsLevelUpInProgress());
  }
};

TEST_F(FightsScenario, TheFirstPunchGateHitsAtTheCentreMissesAtTheEdgeAndPaysItsRewardOnce) {
  BootGame();
  PlayTo(3);
  const auto row = MinigameDatabase::GetPunch(Row(3)->Minigame->ID);
  ASSERT_NE(row, nullptr);
  EnterGate();
  std::string f = Fight();
  EXPECT_NE(f.find("fight Punch running"), std::string::npos) << f;
  EXPECT_EQ(Read(f, "me hp"), row->HP);
  EXPECT_EQ(Read(f, "target hp"), row->TargetHP);

  Attack(0);
  f = Fight();
  EXPECT_DOUBLE_EQ(Read(f, "attack accuracy"), 1);
  EXPECT_EQ(Read(f, "combo"), 5);
  EXPECT_EQ(Read(f, "hits"), 5);
  EXPECT_DOUBLE_EQ(Read(f, "accuracy [-0-9.]+ damage"), row->Damage.y);
  EXPECT_EQ(Read(f, "target hp"), row->TargetHP - row->Damage.y);

  Attack(40);
  Run("wait 1");  // the coin icons land
  f = Fight();
  EXPECT_DOUBLE_EQ(Read(f, "attack accuracy"), 0);
  EXPECT_EQ(Read(f, "combo"), 1);
  EXPECT_DOUBLE_EQ(Read(f, "accuracy [-0-9.]+ damage"), row->Damage.x);
  const double left = row->TargetHP - row->Damage.y - row->Damage.x;
  EXPECT_EQ(Read(f, "target hp"), left);
  // A 1-blow attack at accuracy 0 pays floor(CoinRandom min) coins; 5 blows at 1 pay floor(max) div 5 each.
  const int coins = static_cast<int>(row->CoinRandom.x) + 5 * (static_cast<int>(row->CoinRandom.y) / 5);
  EXPECT_EQ(Read(f, "coins"), coins);

  const int diamonds = State().GetCoin();
  for (int i = 0; i < 10 && !ResultPopup("winPopup"); ++i)
    if (RunningFight() && RunningFight()->Me.Ready) Attack(0);
    else Run("wait 0.25");
  ASSERT_NE(ResultPopup("winPopup"), nullptr) << Screen();
  const int paid = coins + row->CoinReward;
  EXPECT_NE(Screen().find("winPopup(Clone)/Reward: " + std::to_string(paid)), std::string::npos) << Screen();
  EXPECT_EQ(State().GetCoin(), diamonds);  // nothing before the claim
  Run("click winPopup(Clone)/Claim");
  FinishLevelUp();
  EXPECT_EQ(State().Progress, 4);
  EXPECT_EQ(State().GetCoin(), diamonds + paid);
  EXPECT_EQ(Room()->CurrentExercise(), Exercise::Training);
  Run("wait 5");
  EXPECT_EQ(State().GetCoin(), diamonds + paid);
  EXPECT_EQ(Fight(), "no fight\n");
}

TEST_F(FightsScenario, TheFirstStoryBossStrikesBackAndIsWonAtTheCentre) {
  BootGame();
  int gate = 1;
  while (!(Row(gate)->Minigame && Row(gate)->Minigame->Name == "Boss")) ++gate;
  PlayTo(gate);
  const auto row = MinigameDatabase::GetBoss(Row(gate)->Minigame->ID);
  ASSERT_NE(row, nullptr);
  EnterGate();
  EXPECT_NE(Fight().find("fight Boss running"), std::string::npos);
  Attack(0);
  std::string f = Fight();
  EXPECT_EQ(Read(f, "target hp"), row->TargetHP - row->Damage.y);
  // The boss answered: the player has lost HP within its damage range.
  const double hp = Read(f, "me hp");
  EXPECT_LT(hp, row->HP);
  EXPECT_GE(hp, row->HP - std::ceil(row->TargetDamage.y));
  const int diamonds = State().GetCoin();
  for (int i = 0; i < 40 && !ResultPopup("winPopup"); ++i)
    if (RunningFight() && RunningFight()->Me.Ready) Attack(0);
    else Run("wait 0.25");
  ASSERT_NE(ResultPopup("winPopup"), nullptr) << Screen();
  const int paid = RunningFight() ? RunningFight()->CoinReward() : -1;
  EXPECT_GE(paid, row->CoinReward);
  Run("click winPopup(Clone)/Claim");
  FinishLevelUp();
  EXPECT_EQ(State().Progress, gate + 1);
  EXPECT_EQ(State().GetCoin(), diamonds + paid);
}

TEST_F(FightsScenario, ALostFightContinuesWithAnAdForOnePunchAndDecliningRestartsIt) {
  online = true;
  BootGame();
  PlayTo(3);
  // The shipped first gate cannot be lost even at the window's edges; two punches can.
  const auto row = MinigameDatabase::GetPunch(Row(3)->Minigame->ID);
  const int turns = row->Turns;
  row->Turns = 2;
  EnterGate();
  row->Turns = turns;
  const int diamonds = State().GetCoin();
  Attack(40);
  Attack(40);
  ASSERT_NE(ResultPopup("LosePopup"), nullptr) << Screen();
  EXPECT_NE(Fight().find("punches 2/2"), std::string::npos);

  for (int i = 0; i < 20 && !GameAdsManager::Instance()->IsRewardedReady(); ++i) Run("wait 0.5");
  Run("ads next complete");
  Run("click Continue");
  Run("wait 6");
  std::string f = Fight();
  EXPECT_NE(f.find("punches 1/2"), std::string::npos) << f;
  EXPECT_NE(f.find("ready"), std::string::npos) << f;
  const double hp = Read(f, "target hp");
  Attack(40);
  ASSERT_NE(ResultPopup("LosePopup"), nullptr) << Screen();
  EXPECT_EQ(Read(Fight(), "target hp"), hp - row->Damage.x);

  Run("click NoThanks");
  for (int i = 0; i < 20 && !(RunningFight() && RunningFight()->Me.Ready); ++i) Run("wait 0.25");
  f = Fight();
  EXPECT_EQ(Read(f, "target hp"), row->TargetHP);
  EXPECT_NE(f.find("punches 0/2"), std::string::npos) << f;
  EXPECT_EQ(Read(f, "coins"), 0);
  EXPECT_EQ(State().GetCoin(), diamonds);
  EXPECT_EQ(State().Progress, 3);
}

TEST_F(FightsScenario, TheDamageBoosterPaidWithAnAdRaisesTheMaximumForOneTurn) {
  online = true;
  BootGame();
  PlayTo(3);
  const auto row = MinigameDatabase::GetPunch(Row(3)->Minigame->ID);
  const auto level = SubmainDatabase::GetLevel(State().Submain.Level);
  ASSERT_NE(level, nullptr);
  EnterGate();
  for (int i = 0; i < 20 && !(RunningFight()->Me.Ready && GameAdsManager::Instance()->IsRewardedReady()); ++i)
    Run("wait 0.5");
  Run("ads next complete");
  Run("click DamageBooster");
  Run("wait 6");
  const double boosted = row->Damage.y * (1 + level->DamageBooster / 100.0);
  std::string f = Fight();
  EXPECT_NEAR(Read(f, "me hp.*damage [0-9.]+\\.\\."), boosted, 1e-3) << f;
  EXPECT_EQ(engine::ScreenReadout::FindButton("DamageBooster"), nullptr) << "a used booster hides";
  Attack(0);
  f = Fight();
  EXPECT_NEAR(Read(f, "accuracy [-0-9.]+ damage"), boosted, 1e-3) << f;
  // The next turn is back at the row's maximum.
  EXPECT_NEAR(Read(f, "me hp.*damage [0-9.]+\\.\\."), row->Damage.y, 1e-3) << f;
}

TEST_F(FightsScenario, QuittingInTheMiddleOfAFightLeavesTheGateToBeFoughtAgainAndPaysOnce) {
  BootGame();
  PlayTo(3);
  const auto row = MinigameDatabase::GetPunch(Row(3)->Minigame->ID);
  EnterGate();
  Attack(0);
  const int diamonds = State().GetCoin();
  Run("quit");
  Run("start");
  Run("wait 3");
  EXPECT_EQ(State().Progress, 3);
  EXPECT_FALSE(Room()->IsLevelUpInProgress());
  EXPECT_EQ(Room()->CurrentExercise(), Exercise::Training);
  EXPECT_EQ(RunningFight(), nullptr);
  EXPECT_EQ(State().GetCoin(), diamonds);
  PlayTo(4);
  // Three centre punches empty the target; their blows pay floor(max) div 5 each.
  EXPECT_EQ(State().GetCoin(), diamonds + row->CoinReward + 15 * (static_cast<int>(row->CoinRandom.y) / 5));
}

}  // namespace
