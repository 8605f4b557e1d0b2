// The minigame shortcut strip and the Minigames popup on the whole game: the unlock list and its
// cache, the icon rotation, and the popup's cards.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "fights/mini_games_popup_model.h"
#include "fights/minigames_menu.h"
#include "fights/trivia_manager.h"
#include "ui/main_menu.h"
#include "ui/menu_tab_btn_ui_handler.h"
#include "room/level_up_fixture.h"
#include "support/error_line_guard.h"

namespace {

struct MinigamesMenuTest : LevelUpFixture {
  static MinigamesMenu* Strip() { return MinigamesMenu::Instance(); }
  // The name of the icon on show, "" when none.
  static std::string Shown() {
    std::string shown;
    for (const auto& item : Strip()->m_minigames)
      if (item.GO && item.GO->activeInHierarchy()) shown += (shown.empty() ? "" : "+") + item.GO->name();
    return shown;
  }
  // The icons shown one after another during `seconds`, each once per showing.
  std::vector<std::string> Watch(double seconds) {
    std::vector<std::string> seen;
    std::string last;
    for (double t = 0; t < seconds; t += 0.25) {
      driver_->RunFrames(15);
      const std::string now = Shown();
      if (!now.empty() && now != last) seen.push_back(now);
      last = now;
    }
    return seen;
  }
};

TEST_F(MinigamesMenuTest, TheCachedListIsReadOfflineAndAnUnreadableCacheFallsBackToTheBuiltInList) {
  engine::SettingsStore& settings = engine::Engine::Current().settings();
  const struct {
    const char* cached;
    int triviaLevel;
    int submainLevel;
  } cases[] = {
      {R"([{"name":"Trivia","level":7}])", 7, 100},
      {"", 2, 11},             // an empty cache (an online document once came without "games")
      {"{not json", 2, 11},    // a broken one
      {R"({"name":"Trivia"})", 2, 11},  // no list
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cached);
    settings.SetString("MinigamesMenu_games", c.cached);
    Strip()->RemoteConfigUpdate(false);
    EXPECT_EQ(Strip()->MinigameLevelSupported("Trivia"), c.triviaLevel);
    EXPECT_EQ(Strip()->MinigameLevelSupported("Submain"), c.submainLevel);
    EXPECT_EQ(Strip()->MinigameLevelSupported("Boxing"), 100);
  }
}

TEST_F(MinigamesMenuTest, IconsRotateThroughTheUnlockedMinigamesAfterTheirWait) {
  ASSERT_EQ(Strip()->Countdown(), 15);
  ASSERT_EQ(Strip()->Duration(), 5);
  // At level 1 the locked trivia icon keeps its turn: nothing shows.
  SetLevel(1);
  Strip()->HideMinigames(false);
  EXPECT_TRUE(Watch(60).empty());

  SetLevel(5);
  Strip()->HideMinigames(false);
  driver_->RunFrames(60 * 14);
  EXPECT_EQ(Shown(), "");  // still waiting
  // 15 s of wait, 5 s of icon, in turn; the dress-up room waits for level 11.
  EXPECT_EQ(Watch(67), (std::vector<std::string>{"Trivia", "PunchMachine", "HammerMachine", "Trivia"}));

  // A tap on the icon moves the rotation on and restarts the wait.
  for (int i = 0; i < 80 * 4 && Shown() != "PunchMachine"; ++i) driver_->RunFrames(15);
  ASSERT_EQ(Shown(), "PunchMachine");
  Run("click PunchMachine");
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(Strip()->Current(), 2);
  driver_->RunFrames(60 * 14);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(Watch(2), std::vector<std::string>{"HammerMachine"});
}

TEST_F(MinigamesMenuTest, ThePopupShowsOnlyTheUnlockedCards) {
  auto cards = [] {
    auto* model = dynamic_cast<MiniGamesPopupModel*>(MenuManager::Instance()->MiniGamesPopup());
    std::string out;
    for (const auto& card : model->view->itemViews) {
      out += std::string(ToString(card->MiniGameType())) + ":";
      out += card->IsUnlocked() ? "open" : "hidden";
      out += " ";
    }
    return out;
  };
  auto open = [this] {
    MenuManager::Instance()->DisplayMiniGamesPopup();
    driver_->RunFrames(2);
  };
  SetLevel(3);
  open();
  EXPECT_EQ(cards(), "Hammer:hidden Punch:hidden Trivia:open Submain:hidden ");
  MenuManager::Instance()->HideMiniGamePopup();

  // The minigame tutorial opens both machines at any level; a disabled quiz hides its card.
  State().SaveTutorialProgress(NewTutorialName::MinigameTutorial);
  TriviaManager::Instance()->enable = false;
  State().lsLeaderBoardProfile[1].league = "Gold_I";
  open();
  EXPECT_EQ(cards(), "Hammer:open Punch:open Trivia:hidden Submain:hidden ");
  auto* model = dynamic_cast<MiniGamesPopupModel*>(MenuManager::Instance()->MiniGamesPopup());
  const auto* hammer = model->view->Card(MiniGamesItemType::Hammer);
  EXPECT_EQ(hammer->trophyImage->spriteName(), "Sprites/Leagues/Gold_I");
  EXPECT_EQ(model->GetHammerRanking(), 3);
  // A league text that is no league name shows no medal.
  State().lsLeaderBoardProfile[0].league = "Tin";
  EXPECT_EQ(model->GetPunchRanking(), 15);
  EXPECT_EQ(model->view->GetTrophySprite(MiniGamesItemType::Punch), nullptr);
}

}  // namespace

namespace {

TEST_F(MinigamesMenuTest, TheLeagueUpNoticesWaitForTheMinigameTutorialAndLightTheirOwnCards) {
  SetLevel(6);
  // A Bronze player's perfect blow climbs a league on the seed boards.
  for (int board : {0, 1}) State().lsLeaderBoardProfile[static_cast<std::size_t>(board)] = LeaderBoardProfile::Default();
  MenuTabBtnUiHandler* tab = MainMenu::Instance()->GetTabMenuBtn(MenuTabRoute::MiniGames);
  tab->CheckUnlockCondition();  // as the level-ups to 6 would have
  auto* model = [] {
    MenuManager::Instance()->DisplayMiniGamesPopup();
    return dynamic_cast<MiniGamesPopupModel*>(MenuManager::Instance()->MiniGamesPopup());
  }();
  driver_->RunFrames(10);
  EXPECT_FALSE(Strip()->IsActivePunchNotification());
  EXPECT_FALSE(Strip()->IsActiveHammerNotification());
  EXPECT_FALSE(tab->IsNotiEnable());

  State().SaveTutorialProgress(NewTutorialName::MinigameTutorial);
  MenuManager::Instance()->CheckMinigamesNotification();
  ASSERT_TRUE(Strip()->IsActivePunchNotification() || Strip()->IsActiveHammerNotification());
  EXPECT_TRUE(tab->IsNotiEnable());
  // The cards follow 0.1 s later: the hammer's dot on the hammer card, the punch's on the punch card.
  EXPECT_FALSE(model->view->Card(MiniGamesItemType::Hammer)->notiDot->activeSelf());
  EXPECT_FALSE(model->view->Card(MiniGamesItemType::Punch)->notiDot->activeSelf());
  driver_->RunFrames(10);
  EXPECT_EQ(model->view->Card(MiniGamesItemType::Hammer)->notiDot->activeSelf(), Strip()->IsActiveHammerNotification());
  EXPECT_EQ(model->view->Card(MiniGamesItemType::Punch)->notiDot->activeSelf(), Strip()->IsActivePunchNotification());

  Strip()->ResetNotificationTrigger();
  EXPECT_FALSE(tab->IsNotiEnable());
}

}  // namespace
