// The ways back to the main screen as a player takes them, through the driver: a machine played
// from the MINIGAMES tab and left by BACK or CLAIM, then CLOSE; the shop closed by its X and the
// Minigames popup by its CLOSE; a fight or a minigame scene, during which nothing of the room's
// screen takes a tap and no second fight can start. After every close the top bar, the
// Power/Weight panel and the tab bar are on screen and take clicks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/driver.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "engine/camera.h"
#include "engine/ui/screen_readout.h"
#include "fights/game_mini_manager.h"
#include "fights/minigame.h"
#include "fights/minigame_scene.h"
#include "progression/game_tutorial_manager.h"
#include "support/scenario_test.h"
#include "ui/menu_manager.h"

namespace {

struct MainScreenPathsScenario : ScenarioTest {
  std::unique_ptr<cavolta::Driver> driver;

  void TearDown() override {
    if (driver) driver->Quit();
    driver.reset();
    ScenarioTest::TearDown();
  }
  // A fresh game started online (the shop needs the store), waited for like a player.
  void Boot() {
    driver = std::make_unique<cavolta::Driver>(OnlineOptions(), out, err);
    Start(*driver);
    if (HasFatalFailure()) return;
    Do("wait 8");
  }
  // A level reached by minutes of play, seen from the next start on.
  void BootAtLevel(int level) {
    Boot();
    if (HasFatalFailure()) return;
    State().Progress = level;
    if (const auto row = MainDatabase::GetLevelInfo(State().CurrentCustomer(), 0, level)) State().Map = row->Map;
    for (const char* line : {"quit", "start", "wait 8"}) Do(line);
  }
  void Do(const std::string& line) { Run(*driver, {line}); }
  bool TryDo(const std::string& line) { return Try(*driver, line); }
  std::string Ui() { return Screen(*driver); }
  std::string Print(const std::string& line) {
    out.str("");
    Do(line);
    return out.str();
  }
  static bool Shown(const std::string& name) { return engine::ScreenReadout::FindButton(name) != nullptr; }
  // Waits (at most `seconds`) until the condition holds.
  bool WaitFor(const std::function<bool()>& condition, double seconds = 30) {
    for (double t = 0; t < seconds; t += 0.25) {
      if (condition()) return true;
      Do("wait 0.25");
    }
    return condition();
  }
  static bool MinigamesPopupOpen() {
    const MenuManager* hub = MenuManager::Instance();
    return hub && hub->IsMiniGamesPopupOpen();
  }
  static bool MachineOpen() {
    const GameMiniManager* host = GameMiniManager::Instance();
    return _MinigameScene::Instance() && host && host->IsMiniGameSceneOpen() && !GameMiniManager::SceneLoadingNow();
  }
  static _Minigame* RunningFight() {
    const GameMiniManager* host = GameMiniManager::Instance();
    _Minigame* fight = host ? host->GetMinigame() : nullptr;
    return fight && fight->InProgress() ? fight : nullptr;
  }

  // The room's screen is back: the top bar with its money, diamonds and level bar, the Power and
  // Weight rows and the five tabs, each on screen and taking clicks; the room's camera shows it.
  void ExpectMainScreen(const std::string& after) {
    SCOPED_TRACE("after " + after);
    const std::string screen = Ui();
    for (const char* control : {"TopBar/Money/BtnMoneyShop", "TopBar/Coin/BtnCoinShop", "TopBar/CharMain",
                                "EconomyPanel/Power/None", "EconomyPanel/Weight/None", "Bottom/Footer/BtnShop",
                                "Bottom/Footer/BtnEquipment", "Bottom/Footer/BtnHome", "Bottom/Footer/BtnTournament",
                                "Bottom/Footer/BtnMiniGames"})
      EXPECT_NE(screen.find("[button] Canvas/MainScreen/" + std::string(control) + "\n"), std::string::npos)
          << control << " is not on screen or takes no click\n" << screen;
    EXPECT_NE(screen.find("Canvas/MainScreen/TopBar/UserProgress/ProgressBar"), std::string::npos) << screen;
    const engine::Camera* camera = engine::Camera::main();
    EXPECT_TRUE(camera && camera->enabled()) << "the room's camera is off";
    // The money text follows the income, and the tab bar answers.
    const std::string before = Print("text MoneyValue");
    Do("wait 3");
    EXPECT_NE(Print("text MoneyValue"), before) << "the money text stands still";
    const GameTutorialManager* tutorial = GameTutorialManager::Instance();
    if (!(tutorial && tutorial->IsNewTutorialPlaying)) {
      EXPECT_TRUE(TryDo("click BtnHome")) << err.str();
      Do("frames 2");
    }
  }
  // Nothing of the room's screen is on screen to take a tap: no tab, no top bar, no upgrade.
  void ExpectNoRoomControls(const std::string& during) {
    SCOPED_TRACE("during " + during);
    const std::string screen = Ui();
    for (const char* control : {"BtnTournament", "BtnShop", "BtnMiniGames", "BtnLevelUp", "BtnMoneyShop",
                                "Power/None", "BtnSettings", "BtnLeaderBoards"})
      EXPECT_EQ(engine::ScreenReadout::FindButton(control), nullptr) << control << " is on screen\n" << screen;
    EXPECT_FALSE(TryDo("click BtnTournament"));
  }

  // A player's move when no tutorial step leads: take what a popup gives, close an offer, level
  // up, else upgrade and tap.
  bool upgradeWeight = true;
  void PlayerMove() {
    if (PlayTutorialStep(*driver)) return;
    // A popup over a step's control (a gym bag, a new item's card) is answered first, as the
    // step waits for it.
    const std::string screen = Ui();
    static const std::regex popupButton(
        R"(\[button\] (Canvas/Popups/[^/\n]+\(Clone\)/(?:[^/\n]+/)*(Claim|OK|OpenBag|Continue|BtnContinue|Close[A-Za-z]*))\n)");
    for (const char* wanted : {"Claim", "OK", "OpenBag", "Continue", "BtnContinue", "Close"})
      for (std::sregex_iterator it(screen.begin(), screen.end(), popupButton), end; it != end; ++it)
        if ((*it)[2].str().rfind(wanted, 0) == 0 && TryDo("click " + (*it)[1].str())) return;
    const GameTutorialManager* tutorial = GameTutorialManager::Instance();
    if (tutorial && tutorial->IsNewTutorialPlaying) return;
    if (Shown("BtnLevelUp") && TryDo("click BtnLevelUp")) return;
    TryDo(upgradeWeight ? "click Weight/None" : "click Power/None");
    upgradeWeight = !upgradeWeight;
    TryDo("tap");
  }
  // Plays on as a player would until the condition holds; false after `seconds` of play.
  bool PlayUntil(const std::function<bool()>& condition, double seconds) {
    for (double t = 0; t < seconds; t += 0.25) {
      if (condition()) return true;
      PlayerMove();
      if (HasFatalFailure()) return false;
      Do("wait 0.25");
    }
    return condition();
  }

  // From the open Minigames popup: a machine's PLAY, one centre blow or none, the board closed,
  // then CLAIM or BACK, until the Minigames popup is back; then its CLOSE.
  void PlayMachineAndClose(const std::string& machine, bool claim) {
    SCOPED_TRACE(machine + (claim ? " claimed" : " left by BACK"));
    ASSERT_TRUE(MinigamesPopupOpen()) << Ui();
    Do("click BtnPlay" + machine);
    ASSERT_TRUE(WaitFor(MachineOpen)) << Ui();
    ExpectNoRoomControls("the machine");
    if (claim) {
      Do("fight aim 0");
      Do("tap");
      ASSERT_TRUE(WaitFor([this] {
        for (const char* board : {"newLeaguePopup(Clone)/Close", "leaderBoardPopup(Clone)/CloseLeaderBoard"})
          if (Shown(board)) TryDo(std::string("click ") + board);
        return Shown("miniGameWinPopup(Clone)/Claim");
      }, 40)) << Ui();
      Do("wait 1");  // the popup's input guard
      Do("click miniGameWinPopup(Clone)/Claim");
    } else {
      Do("wait 1.5");  // taps are taken 1.5 s after the machine opens; BACK counts before the blow
      Do("click MachineBack");
    }
    // The rating prompt may follow the machine's reward; the player closes it.
    ASSERT_TRUE(WaitFor([this] {
      if (Shown("ratingPopup(Clone)/CloseRating")) TryDo("click ratingPopup(Clone)/CloseRating");
      return MinigamesPopupOpen() && !GameMiniManager::Instance()->IsMiniGameSceneOpen();
    }, 30)) << Ui();
    Do("wait 1");
    Do("click BtnCloseMiniGames");
    Do("wait 1");
    ExpectMainScreen(machine + (claim ? ", CLAIM and CLOSE" : ", BACK and CLOSE"));
  }
};

// The level-5 minigame tutorial sends every new player to the punch machine through the
// MINIGAMES tab; the main screen must come back from each way out of it.
TEST_F(MainScreenPathsScenario, EachMachineLeftByBackOrClaimThenCloseGivesTheMainScreenBack) {
  BootAtLevel(5);
  struct Case {
    const char* machine;
    bool claim;
  };
  for (const Case c : {Case{"Punch", true}, Case{"Punch", false}, Case{"Hammer", true}, Case{"Hammer", false}}) {
    Do("click BtnMiniGames");
    Do("wait 1");
    PlayMachineAndClose(c.machine, c.claim);
    if (HasFatalFailure()) return;
  }
}

// A tab popup closed by its own control ends its route: the shop's X, the Minigames popup's CLOSE
// and the battle pass's BACK (also when the VIP ticket's X opened it) give back the room's camera,
// its layers and the top bar the shop had covered.
TEST_F(MainScreenPathsScenario, TheShopsXAndTheMinigamesCloseGiveTheRoomBack) {
  BootAtLevel(6);
  Do("click BtnShop");
  Do("wait 1");
  ASSERT_TRUE(Shown("ShopPopupModel(Clone)/View/BtnClose")) << Ui();
  Do("click ShopPopupModel(Clone)/View/BtnClose");
  Do("wait 1");
  ExpectMainScreen("the shop's X");
  Do("click BtnMiniGames");
  Do("wait 1");
  Do("click BtnCloseMiniGames");
  Do("wait 1");
  ExpectMainScreen("the Minigames popup's CLOSE");
  // The battle pass's X, and a tab closed by its own tab button.
  Do("click BtnTournament");
  Do("wait 1");
  ASSERT_TRUE(Shown("BattlePassEventPopup(Clone)/BtnBack")) << Ui();
  Do("click BattlePassEventPopup(Clone)/BtnBack");
  Do("wait 1");
  ExpectMainScreen("the battle pass's X");
  // The second opening offers the VIP ticket first; its X opens the battle pass, whose X closes.
  Do("click BtnTournament");
  ASSERT_TRUE(WaitFor([] { return Shown("CloseVipTicket"); })) << Ui();
  Do("wait 1");
  Do("click CloseVipTicket");
  ASSERT_TRUE(WaitFor([] { return Shown("BattlePassEventPopup(Clone)/BtnBack"); })) << Ui();
  Do("click BattlePassEventPopup(Clone)/BtnBack");
  Do("wait 1");
  ExpectMainScreen("the VIP ticket's X, then the battle pass's X");
  Do("click BtnShop");
  Do("wait 1");
  Do("click BtnShop");
  Do("wait 1");
  ExpectMainScreen("the shop's own tab");
  for (const char* tab : {"BtnShop", "BtnMiniGames", "BtnTournament"}) {
    Do(std::string("click ") + tab);
    Do("wait 1");
    Do("click BtnHome");
    Do("wait 1");
    ExpectMainScreen(std::string(tab) + " closed by the Home tab");
  }
}

// The dress-up room from the MINIGAMES tab, left by its BACK, lands on the Minigames tab; its
// CLOSE then gives the main screen back.
TEST_F(MainScreenPathsScenario, TheDressUpRoomLeftByItsBackThenCloseGivesTheMainScreenBack) {
  BootAtLevel(11);
  Do("click BtnMiniGames");
  Do("wait 1");
  Do("click BtnPlaySubmain");
  ASSERT_TRUE(WaitFor([] { return Shown("SubmainBack") && !GameMiniManager::SceneLoadingNow(); })) << Ui();
  ExpectNoRoomControls("the dress-up room");
  Do("wait 1");
  Do("click SubmainBack");
  ASSERT_TRUE(WaitFor([] { return MinigamesPopupOpen() && !GameMiniManager::Instance()->IsMiniGameSceneOpen(); }))
      << Ui();
  Do("wait 1");
  Do("click BtnCloseMiniGames");
  Do("wait 1");
  ExpectMainScreen("the dress-up room's BACK and CLOSE");
}

// During a fight or a minigame scene no control of the room's screen is on screen: the Tournament
// tab cannot start a second fight over the level-8 gate fight nor over the trivia quiz, and the
// gate fight ends with the level up and the bar right.
TEST_F(MainScreenPathsScenario, NoSecondFightOrSceneStartsWhileOneRuns) {
  BootAtLevel(8);
  // The level bar full, as minutes of play fill it.
  State().MoneyEarned = MainDatabase::GetLevelInfo(State().CurrentCustomer(), 0, 8)->Target;
  Do("frames 2");
  Do("click BtnLevelUp");
  ASSERT_TRUE(PlayUntil([] { return RunningFight() != nullptr; }, 60)) << Ui();
  EXPECT_EQ(RunningFight()->Id, "Punch");
  ExpectNoRoomControls("the level-8 gate fight");
  ASSERT_TRUE(PlayUntil([] { return State().Progress == 9 && !RunningFight() && Shown("BtnHome"); }, 120)) << Ui();
  ASSERT_TRUE(PlayUntil([] { return !MenuManager::Instance()->HasOpenPopup(); }, 30)) << Ui();
  ExpectMainScreen("the gate fight");
  EXPECT_NE(Ui().find("Canvas/MainScreen/TopBar/CharMain/Level: 9"), std::string::npos);

  // The trivia quiz: the tab bar is gone while its scene is open, and comes back with CLOSE.
  Do("click BtnMiniGames");
  Do("wait 1");
  Do("click BtnPlayTrivia");
  ASSERT_TRUE(WaitFor([] { return Shown("AnswerA"); })) << Ui();
  ExpectNoRoomControls("the trivia quiz");
  EXPECT_EQ(RunningFight(), nullptr);
  Do("click BtnCloseQuestion");
  ASSERT_TRUE(WaitFor([] { return MinigamesPopupOpen() && !GameMiniManager::Instance()->IsMiniGameSceneOpen(); }))
      << Ui();
  Do("wait 1");
  Do("click BtnCloseMiniGames");
  Do("wait 1");
  ExpectMainScreen("the trivia quiz");
}

// Must show: a fresh game with the tutorial on, played as a player plays it to level 9: the
// opening, the level-5 machine from the MINIGAMES tab left by CLAIM and by BACK, then CLOSE, the
// shop's X, the battle pass the level-6 tutorial opens and its X, and the Tournament tab during
// the level-8 gate fight; after every close the main screen is back.
TEST_F(MainScreenPathsScenario, AFreshGameWithTheTutorialGetsTheMainScreenBackAfterEveryClose) {
  withTutorial = true;
  Boot();
  ASSERT_TRUE(PlayTutorialOpening(*driver)) << Ui();
  ASSERT_TRUE(PlayUntil([] { return !MenuManager::Instance()->HasOpenPopup(); }, 30)) << Ui();
  ExpectMainScreen("the opening");

  // Level 5: the minigame tutorial points at the MINIGAMES tab; the player follows it.
  ASSERT_TRUE(PlayUntil([] { return MinigamesPopupOpen(); }, 20 * 60)) << Ui();
  EXPECT_EQ(State().Progress, 5);
  PlayMachineAndClose("Punch", /*claim=*/true);
  ASSERT_FALSE(HasFatalFailure());
  Do("click BtnMiniGames");
  Do("wait 1");
  PlayMachineAndClose("Punch", /*claim=*/false);
  ASSERT_FALSE(HasFatalFailure());

  Do("click BtnShop");
  ASSERT_TRUE(WaitFor([] { return Shown("ShopPopupModel(Clone)/View/BtnClose"); })) << Ui();
  Do("click ShopPopupModel(Clone)/View/BtnClose");
  Do("wait 1");
  ExpectMainScreen("the shop's X");

  // Level 6: the battle-pass tutorial opens the Tournament tab; its X closes it.
  ASSERT_TRUE(PlayUntil([] { return Shown("BattlePassEventPopup(Clone)/BtnBack"); }, 20 * 60)) << Ui();
  EXPECT_EQ(State().Progress, 6);
  ASSERT_TRUE(WaitFor([] { return !GameTutorialManager::Instance()->IsNewTutorialPlaying; })) << Ui();
  Do("wait 1");
  Do("click BattlePassEventPopup(Clone)/BtnBack");
  Do("wait 1");
  ExpectMainScreen("the battle pass's X");

  // The level-8 gate: the Tournament tab is not there to tap while the fight runs.
  ASSERT_TRUE(PlayUntil([] { return State().Progress == 8 && RunningFight() != nullptr; }, 30 * 60)) << Ui();
  ExpectNoRoomControls("the level-8 gate fight");
  ASSERT_TRUE(PlayUntil([] { return State().Progress == 9 && !RunningFight() && Shown("BtnHome"); }, 120)) << Ui();
  ASSERT_TRUE(PlayUntil([] { return !MenuManager::Instance()->HasOpenPopup(); }, 30)) << Ui();
  ExpectMainScreen("the level-8 gate fight");
}

}  // namespace
