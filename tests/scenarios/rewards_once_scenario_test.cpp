// A quit at each step of a rewarded flow, then a start, as a player closes the game: a punch
// machine round from the Minigames tab, a level-up's gate fight, and a battle-pass fight with its
// ticket claim (the dress-up purchase is with the room's scenarios). Every reward is paid exactly once, and what is saved with it (a best score,
// the level) agrees with what was paid.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/ui/screen_readout.h"
#include "fights/get_reward_event_popup.h"
#include "fights/minigame_scene.h"
#include "fights/win_vs_popup_menu.h"
#include "room/level_up_fixture.h"
#include "ui/level_up_popup_menu.h"
#include "ui/new_item_popup_menu.h"

namespace {

struct RewardsOnceScenario : LevelUpFixture {
  void SetUp() override { ScenarioTest::SetUp(); }

  // A player at `level` (an hour of play away: a test-only shortcut, then a restart).
  void BootAt(int level) {
    Boot();
    SetLevel(level);
    Restart();
  }
  void Restart() {
    Run("quit");
    Run("start");
    Run("wait 3");
    ASSERT_TRUE(Room() && Room()->IsRoomSceneLoaded());
  }
  // The "money_receive" amounts of `position` in the events file, across every start so far.
  std::vector<double> Received(const std::string& position) const {
    std::vector<double> amounts;
    const std::string file = engine::files::ReadFile(engine::files::Join(dir, "analytics-events.jsonl")).value_or("");
    std::istringstream lines(file);
    for (std::string line; std::getline(lines, line);) {
      const nlohmann::json doc = nlohmann::json::parse(line, nullptr, false);
      if (!doc.is_object() || doc.value("event", "") != "money_receive") continue;
      const nlohmann::json& p = doc["parameters"];
      if (p.is_object() && p.value("position", "") == position) amounts.push_back(p.value("value", 0.0));
    }
    return amounts;
  }
  std::size_t Count(const std::string& event) const {
    const std::string file = engine::files::ReadFile(engine::files::Join(dir, "analytics-events.jsonl")).value_or("");
    std::size_t n = 0;
    for (auto at = file.find("\"event\":\"" + event + "\""); at != std::string::npos;
         at = file.find("\"event\":\"" + event + "\"", at + 1))
      ++n;
    return n;
  }
};

// ---- The punch machine ----

enum class MachineStep { Aiming, ReelsSpinning, Board, WinPopup, Fade, Paid };

TEST_F(RewardsOnceScenario, AQuitAtEachStepOfAMachineRoundPaysItsRewardOnceWithItsBestScore) {
  BootAt(5);
  struct Case {
    MachineStep quitAt;
    const char* name;
    bool owed;  // the round's score is known: its reward is due
  };
  const Case cases[] = {{MachineStep::Aiming, "aiming", false},         {MachineStep::ReelsSpinning, "reels", false},
                        {MachineStep::Board, "leaderboard", true},       {MachineStep::WinPopup, "win popup", true},
                        {MachineStep::Fade, "fade after CLAIM", true},   {MachineStep::Paid, "after the payment", true}};
  std::vector<double> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run("click BtnMiniGames");
    Run("click BtnPlayPunch");
    for (int i = 0; i < 40 && !(_MinigameScene::Instance() && _MinigameScene::Instance()->IsInteract()); ++i)
      Run("wait 0.25");
    ASSERT_NE(_MinigameScene::Instance(), nullptr) << Screen();
    const int bestBefore = State().machinePunchBestScore;
    double reward = 0;
    if (c.quitAt != MachineStep::Aiming) {
      Run("fight aim 0");
      Run("tap");
      Run("frames 2");
    }
    if (c.quitAt >= MachineStep::Board) {
      for (int i = 0; i < 40 && !engine::ScreenReadout::FindButton("leaderBoardPopup(Clone)/CloseLeaderBoard"); ++i)
        Run("wait 0.25");
      reward = _MinigameScene::_rewardValue;
      ASSERT_GT(reward, 0);
    }
    if (c.quitAt >= MachineStep::WinPopup) {
      for (int i = 0; i < 40 && !engine::ScreenReadout::FindButton("miniGameWinPopup(Clone)/Claim"); ++i) {
        for (const char* button : {"newLeaguePopup(Clone)/Close", "leaderBoardPopup(Clone)/CloseLeaderBoard"})
          if (engine::ScreenReadout::FindButton(button)) Run(std::string("click ") + button);
        Run("wait 0.5");
      }
      Run("wait 1");  // the popup's input delay
    }
    if (c.quitAt >= MachineStep::Fade) {
      Run("click miniGameWinPopup(Clone)/Claim");
      Run("wait 0.5");
    }
    if (c.quitAt == MachineStep::Paid) Run("wait 6");
    if (c.owed) expected.push_back(reward);
    const int bestShown = State().machinePunchBestScore;
    Restart();
    Run("wait 2");
    const std::vector<double> paid = Received("minigame_punch");
    ASSERT_EQ(paid.size(), expected.size());
    for (std::size_t i = 0; i < paid.size(); ++i) EXPECT_NEAR(paid[i], expected[i], 1e-6 * expected[i]) << i;
    // The best score kept is the one the round showed, and it was kept only with its reward.
    EXPECT_EQ(State().machinePunchBestScore, bestShown);
    if (!c.owed) {
      EXPECT_EQ(State().machinePunchBestScore, bestBefore);
    }
    EXPECT_EQ(State().machineRewardUnpaid, 0);
  }
  // One more start pays nothing more.
  Restart();
  EXPECT_EQ(Received("minigame_punch").size(), expected.size());
}

}  // namespace

// ---- A level-up's gate fight ----

namespace {

enum class GateStep { RewardPopup, Fight, WinPopup, None };

struct GateScenario : RewardsOnceScenario {
  // Plays the level-up from a full bar as a player does: the reward claimed, the fight fought at
  // the centre of the timing window, the win claimed; quits at `quitAt` instead of going on.
  // Returns the diamonds the fight's claim paid (0 when it quit before).
  int PlayLevelUp(GateStep quitAt) {
    const int from = State().Progress;
    Run("click BtnLevelUp");
    int coins = 0;
    bool attacked = false;
    for (int i = 0; i < 800 && (State().Progress == from || Room()->IsLevelUpInProgress()); ++i) {
      if (LevelUpPopupMenu* popup = ActivePopup<LevelUpPopupMenu>();
          popup && popup->goContinue && popup->goContinue->activeInHierarchy() && popup->TimeRemaining() <= 0) {
        if (quitAt == GateStep::RewardPopup) return 0;
        Run("click LevelUpPopup(Clone)/Claim");
      }
      if (NewItemPopupMenu* popup = ActivePopup<NewItemPopupMenu>(); popup && popup->TimeRemaining() <= 0) Run("click OK");
      if (_Minigame* fight = RunningFight(); fight && fight->Me.Ready) {
        if (quitAt == GateStep::Fight && attacked) return 0;
        Run("fight aim 0");
        Run("tap");
        attacked = true;
        continue;
      }
      if (ResultPopup("winPopup")) {
        if (quitAt == GateStep::WinPopup) return 0;
        coins = RunningFight() ? RunningFight()->CoinReward() : 0;
        Run("click winPopup(Clone)/Claim");
      }
      Run("wait 0.25");
    }
    EXPECT_EQ(State().Progress, from + 1) << Screen();
    return coins;
  }
};

TEST_F(GateScenario, AQuitAtEachStepOfAGateFightThenAStartPaysTheLevelUpAndTheFightOnce) {
  BootAt(3);
  struct Case {
    int level;  // a level whose row has a fight
    GateStep quitAt;
    const char* name;
  };
  for (const Case c : {Case{3, GateStep::RewardPopup, "reward popup open"}, Case{8, GateStep::Fight, "during the fight"},
                       Case{11, GateStep::WinPopup, "win popup open"}}) {
    SCOPED_TRACE(c.name);
    if (State().Progress != c.level) {
      SetLevel(c.level);
      Restart();
    }
    ASSERT_TRUE(Row(c.level)->Minigame);
    const std::size_t levelUpsPaid = Received("level_up").size();
    const std::size_t rewardEvents = Count("levelup_reward");
    const int diamonds = State().GetCoin();
    FillBar();
    Run("frames 2");
    PlayLevelUp(c.quitAt);
    Restart();
    EXPECT_EQ(State().Progress, c.level);
    ASSERT_NE(engine::ScreenReadout::FindButton("BtnLevelUp"), nullptr) << "the bar stays full\n" << Screen();
    const int coins = PlayLevelUp(GateStep::None);
    Restart();
    EXPECT_EQ(State().Progress, c.level + 1);
    EXPECT_EQ(Received("level_up").size(), levelUpsPaid + 1);
    EXPECT_EQ(Count("levelup_reward"), rewardEvents + 1);
    EXPECT_EQ(State().GetCoin(), diamonds + coins);
    EXPECT_EQ(State().LevelUpRewardClaimed, 0);
  }
}

}  // namespace

// ---- A battle-pass fight and its ticket ----

namespace {

enum class PassStep { Fight, VictoryPopup, TicketPopup, Claimed };

struct PassScenario : RewardsOnceScenario {
  static constexpr const char* kTicket = "GetRewardEvent(Clone)";
  bool Shows(const std::string& text) { return Screen().find(text) != std::string::npos; }
  static std::string FirstTicket() { return "BattlePassEventPopup(Clone)/MainView/List/Content/Rung_1/FreeTicket"; }
  // The ticket popup on show, past its input delay.
  bool TicketReady() {
    const GetRewardEventPopup* popup = ActivePopup<GetRewardEventPopup>();
    return popup && popup->TimeRemaining() <= 0;
  }
  // From the Tournament tab: the fight, the versus screen tapped away, centre taps, the victory
  // popup's continue, then the ticket the win offers; stops (for a quit) at `quitAt`.
  void PlayFight(PassStep quitAt) {
    Run("click BtnTournament");
    Run("wait 1");
    Run("click BtnFight");
    for (int i = 0; i < 40 && !Shows("VsPopup(Clone)/TapToContinue/Label"); ++i) Run("wait 0.25");
    Run("click VsPopup(Clone)/TapToContinue");
    bool attacked = false;
    for (int i = 0; i < 400 && RunningFight(); ++i) {
      if (_Minigame* fight = RunningFight(); fight->Me.Ready) {
        if (quitAt == PassStep::Fight && attacked) return;
        Run("fight aim 0");
        Run("tap");
        attacked = true;
      } else if (ActivePopup<WinVSPopupMenu>() && ActivePopup<WinVSPopupMenu>()->TimeRemaining() <= 0) {
        if (quitAt == PassStep::VictoryPopup) return;
        Run("click WinVSContinue");
      } else {
        Run("wait 0.25");
      }
    }
    for (int i = 0; i < 40 && !TicketReady(); ++i) Run("wait 0.25");
  }
};

TEST_F(PassScenario, AQuitAtEachStepOfABattlePassFightAndClaimPaysTheTicketOnceAndMovesOneRung) {
  for (const PassStep quitAt : {PassStep::Fight, PassStep::VictoryPopup, PassStep::TicketPopup, PassStep::Claimed}) {
    SCOPED_TRACE(static_cast<int>(quitAt));
    // Each step from a fresh game.
    if (driver_) driver_->Quit();
    driver_.reset();
    std::filesystem::remove_all(dir);
    engine::files::EnsureDirectory(dir);
    BootAt(6);
    PlayFight(quitAt);
    if (quitAt == PassStep::Claimed) {
      ASSERT_TRUE(TicketReady()) << Screen();
      Run(std::string("click ") + kTicket + "/Claim");
      Run("wait 0.5");
    }
    const int progress = State().BattlePassEventProgress;
    Restart();
    EXPECT_EQ(State().BattlePassEventProgress, progress) << "the ladder keeps what the quit left";
    // The player goes on: a fight not yet won is fought again, an unclaimed ticket claimed.
    if (State().BattlePassEventProgress == 1) PlayFight(PassStep::Claimed);
    EXPECT_EQ(State().BattlePassEventProgress, 2);
    if (!State().isClaimFreeTicketEvent(1)) {
      if (!TicketReady()) {
        Run("click BtnTournament");
        Run("wait 1");
        Run("click " + FirstTicket());
        for (int i = 0; i < 8 && !TicketReady(); ++i) Run("wait 0.25");
      }
      ASSERT_TRUE(TicketReady()) << Screen();
      Run(std::string("click ") + kTicket + "/Claim");
      Run("wait 0.5");
    }
    Restart();
    EXPECT_TRUE(State().isClaimFreeTicketEvent(1));
    EXPECT_EQ(State().BattlePassEventProgress, 2);
    EXPECT_EQ(Received("battlepass").size(), 1u) << "the ticket pays once";
    // Once claimed, the ticket offers nothing more.
    Run("click BtnTournament");
    Run("wait 1");
    Run("click " + FirstTicket());
    Run("wait 1");
    EXPECT_FALSE(TicketReady());
  }
}

}  // namespace
