// The battle-pass boss fight on the whole game: the player's values come from the character table
// and the bonus rewards, not from the boss row; a loss declined ends the fight without a restart;
// bosses are built once per name and reused; the normal ladder keeps its own progress and claims;
// no fight or scene starts over another; the multiplier badge animates once per showing.
#include <gtest/gtest.h>

#include "core/iap_item.h"
#include "core/main_database.h"
#include "core/minigame_database.h"
#include "fights/boss_battle_pass.h"
#include "fights/fighting_popup_menu.h"
#include "fights/game_mini_manager.h"
#include "fights/get_reward_popup.h"
#include "fights/multipliers.h"
#include "room/level_up_fixture.h"

namespace {

struct BattlePassFightTest : LevelUpFixture {
  // A player at `level` (test-only shortcut), the character's body already that level's.
  void AtLevel(int level) {
    SetLevel(level);
    Room()->UpdateExercise(Exercise::Training);
    driver_->RunFrames(2);
  }
  // The fight started as the ladder's button starts it, and the versus screen's cover lifted.
  BossBattlePass* Start(int id) {
    Room()->GotoMinigame(Exercise::Battle, id);
    driver_->RunFrames(2);
    auto* fight = dynamic_cast<BossBattlePass*>(RunningFight());
    if (fight) fight->StartUncovered();
    return fight;
  }
  // Taps at `angle` whenever the player may, until the fight's result popup `name` opens.
  void FightUntil(const std::string& name, double angle) {
    for (int i = 0; i < 600 && !ResultPopup(name); ++i) {
      if (_Minigame* fight = RunningFight(); fight && fight->Me.Ready) {
        Run("fight aim " + std::to_string(angle));
        Run("tap");
      }
      driver_->RunFrames(15);
    }
  }
};

TEST_F(BattlePassFightTest, ThePlayerFightsWithTheLevelsHPAndDamagePlusTheBonusRewards) {
  AtLevel(6);
  State().AddHPPlayer(20);
  State().AddHPPlayer(30);
  State().AddDamagePlayer(4);
  BossBattlePass* fight = Start(1);
  ASSERT_NE(fight, nullptr) << Screen();
  const auto row = MinigameDatabase::GetBossBattlePass(1);
  const int hp = MainDatabase::GetCharacterHP(State().CurrentCustomer(), 6) + 50;
  const engine::Vec2 damage = MainDatabase::GetCharacterDamage(State().CurrentCustomer(), 6);
  EXPECT_NE(hp, row->HP + 50);
  EXPECT_EQ(fight->PlayerHP(), hp);
  EXPECT_FLOAT_EQ(fight->Me.Remaining, static_cast<float>(hp));
  EXPECT_FLOAT_EQ(fight->PlayerDamage().x, damage.x + 4);
  EXPECT_FLOAT_EQ(fight->PlayerDamage().y, damage.y + 4);
  EXPECT_FLOAT_EQ(fight->Target.Remaining, static_cast<float>(row->TargetHP));
  // The HUD's opponent is the boss of the rung's BossID.
  EXPECT_EQ(fight->FightingPopup()->m_HPTarget->text, std::to_string(row->TargetHP));
}

TEST_F(BattlePassFightTest, AFightPastTheLastRungFightsTheHighestBossWithoutAMissingRowRead) {
  AtLevel(6);
  const int last = MinigameDatabase::GetAllBattlePasses().back()->ID;
  ASSERT_EQ(MinigameDatabase::GetBattlePass(last + 1), nullptr);
  BossBattlePass* fight = Start(last + 1);
  ASSERT_NE(fight, nullptr) << Screen();
  const auto highest = MinigameDatabase::GetBossBattlePass(MinigameDatabase::GetHighestBossBattlePassId());
  EXPECT_FLOAT_EQ(fight->Target.Remaining, static_cast<float>(highest->TargetHP));
  EXPECT_EQ(fight->FightingPopup()->m_HPTarget->text, std::to_string(highest->TargetHP));
}

TEST_F(BattlePassFightTest, ALossDeclinedEndsTheFightWithoutARestartAndTheLadderStays) {
  AtLevel(6);
  const int last = MinigameDatabase::GetAllBattlePasses().back()->ID;
  State().BattlePassEventProgress = last;
  ASSERT_NE(Start(last), nullptr) << Screen();
  FightUntil("LoseEventPopup", 40);
  AdsPopupMenu* lose = ResultPopup("LoseEventPopup");
  ASSERT_NE(lose, nullptr) << Screen();
  const int shown = GameMiniManager::Instance()->fightsShown;
  Run("click LoseEventPopup(Clone)/NoThanks");
  Run("wait 3");
  EXPECT_EQ(RunningFight(), nullptr);
  EXPECT_EQ(GameMiniManager::Instance()->fightsShown, shown);
  EXPECT_EQ(State().BattlePassEventProgress, last);
  EXPECT_EQ(Room()->CurrentExercise(), Exercise::Training);
  EXPECT_TRUE(MenuManager::Instance()->IsBattlePassOpen());
}

TEST_F(BattlePassFightTest, ABossIsBuiltOnceAndOnlyTheCurrentOneIsShown) {
  AtLevel(6);
  BossBattlePass* fight = Start(1);
  ASSERT_NE(fight, nullptr);
  const std::string first = MinigameDatabase::GetBossBattlePass(1)->Target;
  const std::string second = MinigameDatabase::GetBossBattlePass(2)->Target;
  engine::GameObject* holder = fight->bossesExist.at(first).Get();
  ASSERT_NE(holder, nullptr);
  EXPECT_NE(holder->transform().Find("Avatar"), nullptr);
  ASSERT_NE(fight->Battle3DObj(), nullptr);
  EXPECT_NE(fight->CrowdedSceneObject(), nullptr);
  GameMiniManager::Instance()->ResetMinigameBoss(false);
  Run("wait 3");

  ASSERT_EQ(Start(2), fight);
  EXPECT_EQ(fight->bossesExist.size(), 2u);
  EXPECT_FALSE(holder->activeSelf());
  EXPECT_TRUE(fight->bossesExist.at(second)->activeSelf());
  GameMiniManager::Instance()->ResetMinigameBoss(false);
  Run("wait 3");

  ASSERT_EQ(Start(1), fight);
  EXPECT_EQ(fight->bossesExist.at(first).Get(), holder);
  EXPECT_TRUE(holder->activeSelf());
  EXPECT_EQ(fight->stageExist.size(), 1u);
}

TEST_F(BattlePassFightTest, TheNormalLadderKeepsItsOwnProgressAndClaims) {
  AtLevel(6);
  GameMiniManager::Instance()->isBattlePassEvent = false;  // as "config_battlepass_event" off
  State().BattlePassProgress = 2;
  State().BattlePassEventProgress = 5;
  State().ClaimFreeTicketEvent(1);
  MenuManager::Instance()->DisplayBattlePass();
  Run("wait 1");
  EXPECT_NE(Screen().find("BattlePassPopup(Clone)/MainView/List/Content/Rung_2/Selected"), std::string::npos)
      << Screen();
  // The event's claim is not this ladder's: rung 1's free ticket is offered at once.
  GetRewardPopup* popup = ActivePopup<GetRewardPopup>();
  ASSERT_NE(popup, nullptr) << Screen();
  for (int i = 0; i < 8 && popup->TimeRemaining() > 0; ++i) Run("wait 0.25");
  const double money = State().GetMoney();
  const double paid = State().TotalMoneyPerSecond() * MinigameDatabase::GetBattlePass(1)->FreeRewardValue();
  Run("click GetReward(Clone)/Claim");
  EXPECT_NEAR(State().GetMoney(), money + paid, State().TotalMoneyPerSecond() + 1e-6);
  EXPECT_TRUE(State().isClaimFreeTicket(1));
  EXPECT_EQ(State().FreeTicketsEventClaimed, std::vector<int>{1});
  EXPECT_EQ(State().BattlePassEventProgress, 5);
  Run("wait 1");
  // In the normal ladder a locked ticket's tap opens nothing.
  Run("click BattlePassPopup(Clone)/MainView/List/Content/Rung_3/FreeTicket");
  Run("wait 1");
  EXPECT_EQ(ActivePopup<GetRewardPopup>(), nullptr);

  // Once the VIP ticket is owned, the beaten rung's VIP ticket is claimable and the button is done.
  const std::string vip = "BattlePassPopup(Clone)/MainView/List/Content/Rung_1/VipTicket/";
  EXPECT_NE(Screen().find(vip + "Lock"), std::string::npos);
  State().Purchasing(IAPItem::IAP_VIP_TICKET, "receipt");
  MenuManager::Instance()->DisplayBattlePass();
  Run("wait 1");
  EXPECT_EQ(Screen().find(vip + "Lock"), std::string::npos) << Screen();
  EXPECT_NE(Screen().find(vip + "Claim"), std::string::npos);
  EXPECT_NE(Screen().find("BattlePassPopup(Clone)/MainView/BtnGetVip (not interactable)"), std::string::npos);
}

// The host runs one fight or minigame scene at a time: over a running fight no battle-pass fight,
// machine, trivia or dress-up room starts, and over an open minigame scene no fight.
TEST_F(BattlePassFightTest, NothingElseStartsOverARunningFightOrAnOpenMinigameScene) {
  AtLevel(11);
  GameMiniManager* host = GameMiniManager::Instance();
  Room()->GotoMinigame("Punch", 1);
  driver_->RunFrames(2);
  _Minigame* practice = RunningFight();
  ASSERT_NE(practice, nullptr);
  const int shown = host->fightsShown;
  Room()->GotoMinigame(Exercise::Battle, 1);
  Room()->ShowMinigamePunchHammer(Exercise::Mini_Punch);
  Room()->ShowMinigameTrivia();
  Room()->ShowSubmain();
  Run("wait 2");
  EXPECT_EQ(RunningFight(), practice);
  EXPECT_EQ(host->fightsShown, shown);
  EXPECT_FALSE(host->IsMiniGameSceneOpen());
  EXPECT_EQ(Room()->CurrentExercise(), Exercise::Punch);
  host->ResetMinigameBoss(false);
  Run("wait 3");

  Room()->ShowMinigameTrivia();
  Run("wait 3");
  ASSERT_TRUE(host->IsMiniGameSceneOpen());
  Room()->GotoMinigame(Exercise::Battle, 1);
  Room()->GotoMinigame("Boss", 1);
  driver_->RunFrames(2);
  EXPECT_EQ(RunningFight(), nullptr);
  EXPECT_EQ(host->fightsShown, shown);
  EXPECT_EQ(Room()->CurrentExercise(), Exercise::Mini_Trivia);
}

TEST(MultipliersBadge, ASecondShowOnlyChangesTheText) {
  engine::Engine engine;
  engine::GameObject* go = engine::GameObject::Create("badge");
  go->transform().SetLocalScale({0.8f, 0.8f, 1});
  auto* badge = go->AddComponent<Multipliers>();
  badge->root = go;
  badge->txtMultiplier = engine::GameObject::Create("Text", go)->AddComponent<engine::Text>();
  badge->Show(2);
  engine.RunFrames(5);
  const engine::Vec3 scale = go->transform().localScale();
  badge->Show(3);
  EXPECT_EQ(badge->txtMultiplier->text, "x3");
  EXPECT_TRUE(badge->IsShown());
  engine.RunFrames(1);
  // The first show's animation goes on; a second one would have started again at half size.
  EXPECT_GE(go->transform().localScale().x, scale.x);
  engine.RunFor(3);
  EXPECT_FLOAT_EQ(go->transform().localScale().x, 0.8f);
  badge->Hide();
  engine.RunFor(2);
  EXPECT_FALSE(badge->IsShown());
  EXPECT_FALSE(go->activeSelf());
}

}  // namespace
