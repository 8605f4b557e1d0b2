// The minigames as a player meets them, through the driver: the MiniGames tab opens the Minigames
// popup with the cards the level unlocks and no others; a trivia round played by
// its answer buttons (a right answer grows the streak, a wrong one ends the run, no question comes
// twice until the bank is used up, the reward shown is the reward paid); and an offline start after
// an online configuration without "games" still shows the minigames.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "ads/game_ads_manager.h"
#include "core/new_tutorial_system_database.h"
#include "core/trivia_database.h"
#include "engine/files.h"
#include "engine/ui/screen_readout.h"
#include "fights/trivia_manager.h"
#include "fights/trivia_pop_menu.h"
#include "fights/machine_board.h"
#include "fights/trivia_board.h"
#include "room/level_up_fixture.h"

namespace {

struct MinigamesScenario : LevelUpFixture {
  void SetUp() override { ScenarioTest::SetUp(); }
  // A player at `level` past the tutorials that unlock the tabs (an hour of play away), started
  // online with `remote`, or offline.
  void BootAt(int level, const std::string& remote, bool online = true) {
    Launch(remote, online);
    for (NewTutorialName t : {NewTutorialName::ManualSpeedUpTutorial, NewTutorialName::AutoSpeedUpTutorial,
                              NewTutorialName::LevelUpTutorial, NewTutorialName::EquipmentTutorial,
                              NewTutorialName::BattlePassTutorial})
      State().SaveTutorialProgress(t);
    State().Progress = level;
    Launch(remote, online);
  }
  void Launch(const std::string& remote, bool online) {
    if (driver_) driver_->Quit();
    cavolta::DriverOptions o = ScenarioTest::Options();
    o.offline = !online;
    if (online) {
      const std::string file = dir + "-remote.json";
      engine::files::WriteFileAtomic(file, remote);
      o.remoteConfigFile = file;
    }
    driver_ = std::make_unique<cavolta::Driver>(o, out, err);
    Start(*driver_);
    if (HasFatalFailure()) return;
    Run("wait 8");
  }
  std::string Output(const std::string& line) {
    out.str("");
    Run(line);
    return out.str();
  }
  std::string Text(const std::string& path) { return Output("text " + path); }
  bool Visible(const std::string& name) { return Screen().find(name) != std::string::npos; }

  // The quiz's question number and the button of its right answer, as a player who knows the
  // answers reads them off the quiz.
  std::pair<int, std::string> Question() {
    const std::string quiz = Output("fight");
    std::smatch m;
    EXPECT_TRUE(std::regex_search(quiz, m, std::regex("question (\\d+): "))) << quiz;
    if (m.size() < 2) return {0, ""};
    const int id = std::stoi(m[1]);
    const auto trivia = TriviaDatabase::GetQuestion(id);
    for (const char* button : {"AnswerA", "AnswerB"})
      if (trivia && quiz.find(std::string(button) + ": " + trivia->Correct + "\n") != std::string::npos) return {id, button};
    ADD_FAILURE() << quiz;
    return {id, ""};
  }
  static std::string Other(const std::string& button) { return button == "AnswerA" ? "AnswerB" : "AnswerA"; }
  double Read(const std::string& text, const std::string& label) {
    std::smatch m;
    EXPECT_TRUE(std::regex_search(text, m, std::regex(label + " ([0-9.,]+)"))) << label << " in\n" << text;
    if (m.size() < 2) return -1;
    std::string digits = m[1];
    std::erase(digits, ',');
    return std::stod(digits);
  }
  void LeaveBoard() { LeaveTriviaBoard([this](const std::string& line) { Run(line); }); }
  void OpenTrivia() {
    Run("click BtnMiniGames");
    Run("click BtnPlayTrivia");
    Run("wait 3");
  }
};

TEST_F(MinigamesScenario, TheMiniGamesTabShowsOnlyTheUnlockedCards) {
  BootAt(3, "{}");
  Run("click BtnMiniGames");
  const std::string screen = Screen();
  EXPECT_NE(screen.find("BtnPlayTrivia"), std::string::npos) << screen;
  // A locked card is not on the popup at all: no title, no play button, no level line.
  for (const char* locked : {"CardHammer", "CardPunch", "CardSubmain", "Unlock at"})
    EXPECT_EQ(screen.find(locked), std::string::npos) << locked << "\n" << screen;

  // Six levels on, the machines open too.
  Run("click BtnCloseMiniGames");
  State().Progress = 6;
  Run("click BtnMiniGames");
  for (const char* open : {"BtnPlayHammer", "BtnPlayPunch", "BtnPlayTrivia"}) EXPECT_TRUE(Visible(open)) << open;
  EXPECT_FALSE(Visible("BtnPlaySubmain"));
  // A card's play opens its minigame.
  Run("click BtnPlayHammer");
  Run("wait 3");
  EXPECT_EQ(Output("fight").rfind("hammer machine", 0), 0u) << Output("fight");
}

TEST_F(MinigamesScenario, ATriviaRoundGrowsTheStreakEndsOnAWrongAnswerAndPaysWhatItShows) {
  BootAt(3, "{}");
  OpenTrivia();
  ASSERT_NE(Output("fight").find("trivia: streak 0, best 0"), std::string::npos) << Output("fight");

  // Three right answers grow the streak, and the best with it.
  std::set<int> asked;
  for (int i = 1; i <= 3; ++i) {
    const auto [id, right] = Question();
    EXPECT_TRUE(asked.insert(id).second) << "question " << id << " came twice";
    Run("click " + right);
    EXPECT_NE(Output("fight").find("answer: right"), std::string::npos);
    EXPECT_NE(Output("fight").find("streak " + std::to_string(i) + ", best " + std::to_string(i)), std::string::npos);
    Run("click BtnNext");
  }
  // A wrong one ends the run: the player stops and takes the reward of the streak.
  Run("click " + Other(Question().second));
  EXPECT_NE(Output("fight").find("answer: wrong"), std::string::npos);
  Run("click BtnClose");
  LeaveBoard();
  Run("wait 1");
  const std::string result = Output("fight");
  const double shown = Read(result, "reward");
  const double shownWithAd = Read(result, "with the ad");
  EXPECT_DOUBLE_EQ(shown, 3 * 10 * State().TotalMoneyPerSecond());

  // The ad's claim pays the amount shown on its button.
  for (int i = 0; i < 20 && !GameAdsManager::Instance()->IsRewardedReady(); ++i) Run("wait 0.5");
  ASSERT_TRUE(GameAdsManager::Instance()->IsRewardedReady());
  std::vector<double> added;
  const auto listener = State().MoneyAdded.Add([&added](bool, double value) { added.push_back(value); });
  Run("ads next complete");
  Run("click BtnClaimAds");
  Run("wait 7");
  State().MoneyAdded.Remove(listener);
  EXPECT_NE(std::find(added.begin(), added.end(), shownWithAd), added.end()) << "the ad pays " << shownWithAd;
  // The quiz closed and the main screen is back on its Minigames tab.
  EXPECT_EQ(Output("fight"), "no fight\n");
  EXPECT_TRUE(Visible("BtnPlayTrivia"));
  EXPECT_EQ(State().triviaBestScore, 3);
}

TEST_F(MinigamesScenario, NoQuestionComesTwiceUntilTheBankIsUsedUp) {
  BootAt(3, "{}", /*online=*/false);
  OpenTrivia();
  std::set<int> asked;
  const int bank = TriviaDatabase::GetTriviaCount();
  for (int i = 0; i < bank; ++i) {
    const auto [id, right] = Question();
    ASSERT_TRUE(asked.insert(id).second) << "question " << id << " came twice";
    Run("click " + right);
    Run("click BtnNext");
  }
  // Every question answered right: the leaderboard and the result follow, without a close.
  LeaveBoard();
  Run("wait 1");
  const std::string result = Output("fight");
  EXPECT_NE(result.find("streak " + std::to_string(bank)), std::string::npos) << result;
  const double shown = Read(result, "reward");
  std::vector<double> added;
  const auto listener = State().MoneyAdded.Add([&added](bool, double value) { added.push_back(value); });
  Run("click BtnClaim");
  State().MoneyAdded.Remove(listener);
  EXPECT_NE(std::find(added.begin(), added.end(), shown), added.end()) << "the claim pays " << shown;
}

TEST_F(MinigamesScenario, AnOfflineStartAfterAConfigurationWithoutGamesStillShowsTheMinigames) {
  // The first online configuration opens the machines at level 3; a later one leaves "games" out.
  BootAt(3, R"({"config_minigames": {"games": [{"name": "Trivia", "level": 2}, {"name": "PunchMachine", "level": 3},
                {"name": "HammerMachine", "level": 3}, {"name": "Submain", "level": 11}]}})");
  Launch(R"({"config_minigames": {"countdown": 10}})", true);
  Launch("", false);
  Run("click BtnMiniGames");
  for (const char* open : {"BtnPlayTrivia", "BtnPlayPunch", "BtnPlayHammer"}) EXPECT_TRUE(Visible(open)) << open;
  EXPECT_FALSE(Visible("CardSubmain"));
}

// A machine's claim is reported under its own name, though paying it has taken the room back to
// Training: the punch machine's plain claim and the hammer's claim through a watched ad.
TEST_F(MinigamesScenario, AMachinesClaimIsReportedUnderThatMachine) {
  BootAt(6, "{}");
  const auto events = [this](const std::string& name) {
    const std::string printed = Output("events 200 " + name);
    int n = 0;
    for (std::size_t at = printed.find(" " + name + " "); at != std::string::npos; at = printed.find(" " + name + " ", at + 1))
      ++n;
    return n;
  };
  const auto playToTheWinPopup = [this] {
    Run("fight aim 0");
    Run("tap");
    LeaveMachineBoard([this](const std::string& line) { Run(line); });
  };
  Run("click BtnMiniGames");
  Run("click BtnPlayPunch");
  Run("wait 3");
  ASSERT_EQ(Output("fight").rfind("punch machine", 0), 0u) << Output("fight");
  EXPECT_EQ(events("punch_show"), 1);
  playToTheWinPopup();
  Run("click miniGameWinPopup(Clone)/Claim");
  Run("wait 6");
  EXPECT_EQ(events("punch_claim"), 1);
  EXPECT_NE(Output("events 200 punch_claim").find("\"type\":0"), std::string::npos);

  // Leaving the machine brings the Minigames tab back.
  ASSERT_NE(engine::ScreenReadout::FindButton("BtnPlayHammer"), nullptr) << Screen();
  Run("click BtnPlayHammer");
  Run("wait 3");
  ASSERT_EQ(Output("fight").rfind("hammer machine", 0), 0u) << Output("fight");
  playToTheWinPopup();
  ASSERT_TRUE(GameAdsManager::Instance()->IsRewardedReady());
  Run("ads next complete");
  Run("click miniGameWinPopup(Clone)/WatchAd");
  Run("wait 12");
  EXPECT_EQ(events("hammer_claim"), 1);
  EXPECT_NE(Output("events 200 hammer_claim").find("\"type\":1"), std::string::npos);
  EXPECT_EQ(events("hammer_claim_ads"), 1);
  EXPECT_EQ(events("punch_claim_ads"), 0);
}

}  // namespace
