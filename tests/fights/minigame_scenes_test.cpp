// The host's minigame scenes on the whole game: a scene loads over the training room behind the
// loading screen, covers the room while it is open and gives it back when it closes; the machine
// close pays its reward once whatever happens to the loading bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/engine.h"
#include "core/save_manager.h"
#include "engine/scene.h"
#include "fights/game_mini_manager.h"
#include "room/level_up_fixture.h"
#include "room/scene_mini_to_hide.h"
#include "support/error_line_guard.h"
#include "ui/hb_loading_screen_hud.h"
#include "ui/main_menu.h"
#include "ui/popup_menu.h"

namespace {

// Runs the real host on top of the level-up fixture. Tests ask the host to open or close a scene,
// advance frames until the loading is over, then compare the room's active roots and markers with
// what they were before.
struct MinigameScenesTest : LevelUpFixture {
  void SetUp() override {
    LevelUpFixture::SetUp();
    // The Minigames tab's popup, where the game has none of its own yet.
    auto& resources = engine::Engine::Current().resources();
    // Registered only when missing, so a template the game already provides is not replaced.
    if (!resources.HasTemplate("Prefabs/Popup/MiniGamesPopupModel"))
      resources.RegisterTemplate("Prefabs/Popup/MiniGamesPopupModel",
                                 [](engine::GameObject& root) { root.AddComponent<PopupMenu>(); });
  }
  void TearDown() override {
    // The hooks are registered on the class and hold references to a test's local variables, so
    // they must be cleared before another test can open a scene.
    for (MiniGamesItemType type : {MiniGamesItemType::Submain, MiniGamesItemType::Trivia})
      GameMiniManager::RegisterPostLoadSetUp(type, nullptr);
    LevelUpFixture::TearDown();
  }
  static GameMiniManager* Host() { return GameMiniManager::Instance(); }
  static engine::SceneManager& Scenes() { return engine::Engine::Current().scenes(); }
  static bool Loaded(const char* scene) { return Scenes().GetSceneByName(scene) != nullptr; }
  static HBLoadingScreenHUD* Loading() { return HBLoadingScreenHUD::Instance(); }
  // Runs until the host has no scene open or loading, or `seconds` have passed.
  bool Settle(double seconds = 5) {
    // A step of 15 frames stands for 0.25 s, so time is counted at 60 frames a second. Frames run
    // before the first check, which lets a request made just before the call get going. A
    // destroyed loading screen counts as hidden.
    for (double t = 0; t < seconds; t += 0.25) {
      driver_->RunFrames(15);
      if (!Host()->IsSceneLoading() && !(Loading() && Loading()->isShown())) return true;
    }
    return false;
  }
  // The training room's roots that are on, by name.
  static std::vector<std::string> ActiveRoomRoots() {
    // Names are kept in the scene's root order, so two snapshots can be compared directly. If the
    // room's scene is not found, the list is empty.
    std::vector<std::string> names;
    if (engine::Scene* scene = Scenes().GetSceneByName(Room()->SceneLoaded()))
      for (engine::GameObject* root : scene->GetRootGameObjects())
        if (root->activeSelf()) names.push_back(root->name());
    return names;
  }
  static std::string SavedText() {
    std::ifstream in(SaveManager::SavePath());
    // A save file that cannot be opened reads as empty text, so a search in it fails instead of
    // crashing.
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The markers that are on.
  static int ActiveMarkers() {
    int on = 0;
    for (SceneMiniToHide* marker : Room()->FindSceneMiniToHideObjs()) on += marker->gameObject().activeSelf();
    return on;
  }
};

TEST_F(MinigameScenesTest, TriviaAndDressUpCoverTheRoomWhileOpenAndGiveItBackOnTheMinigamesTab) {
  struct Case {
    MiniGamesItemType type;
    const char* scene;
    const char* root;  // one of the stand-in scene's roots
    Exercise exercise;
  };
  for (const Case& c : {Case{MiniGamesItemType::Trivia, GameMiniManager::kTriviaScene, "TriviaScene", Exercise::Mini_Trivia},
                        Case{MiniGamesItemType::Submain, GameMiniManager::kSubmainScene, "RoomCamera", Exercise::Submain}}) {
    SCOPED_TRACE(c.scene);
    // Taken before the opening, to be compared after the close. The two assertions below matter:
    // with no active roots or markers to begin with, the later checks for none would pass without
    // proving anything.
    const std::vector<std::string> roots = ActiveRoomRoots();
    const int markers = ActiveMarkers();
    ASSERT_FALSE(roots.empty());
    ASSERT_GT(markers, 0);
    std::vector<std::string> seen;
    // The host calls this once the scene is loaded and hands over its roots. For the dress-up
    // scene the hook also has to set the exercise; the quiz reaches its own exercise without that
    // help.
    GameMiniManager::RegisterPostLoadSetUp(c.type, [&seen, &c](const GameMiniManager::SceneLoad& load) {
      for (engine::GameObject* root : load.roots) seen.push_back(root->name());
      if (c.type == MiniGamesItemType::Submain) Room()->UpdateExercise(Exercise::Submain);  // the owner's part
    });
    // The text differs for each scene, so finding it in the save file shows that this opening
    // saved the game and not the round before.
    State().BattleMCName = std::string("saved at ") + c.scene;
    if (c.type == MiniGamesItemType::Trivia)
      Host()->ShowTrivia();
    else
      Host()->ShowSubmain(nullptr);
    // No frame has run yet: the host counts as open and loading, and the loading screen is up, as
    // soon as the call returns.
    EXPECT_TRUE(Host()->IsMiniGameSceneOpen());
    EXPECT_TRUE(Host()->IsSceneLoading());
    EXPECT_TRUE(Loading()->isShown());
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Loaded(c.scene));
    EXPECT_NE(std::find(seen.begin(), seen.end(), c.root), seen.end());
    EXPECT_EQ(Room()->CurrentExercise(), c.exercise);
    EXPECT_TRUE(ActiveRoomRoots().empty());
    EXPECT_EQ(ActiveMarkers(), 0);
    EXPECT_NE(SavedText().find(State().BattleMCName), std::string::npos);

    // The counter keeps growing over both cases, so the close is measured as a difference of one.
    const int unloads = Host()->sceneUnloads;
    c.type == MiniGamesItemType::Trivia ? Host()->HideTrivia() : Host()->HideSubmain();
    EXPECT_TRUE(Host()->IsMiniGameSceneOpen());  // until the close has ended
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(Loaded(c.scene));
    EXPECT_EQ(Host()->sceneUnloads, unloads + 1);
    EXPECT_FALSE(Host()->IsMiniGameSceneOpen());
    EXPECT_EQ(ActiveRoomRoots(), roots);
    EXPECT_EQ(ActiveMarkers(), markers);
    EXPECT_EQ(Room()->CurrentExercise(), Exercise::Training);
    EXPECT_EQ(MainMenu::Instance()->CurrentOpenRoute(), MenuTabRoute::MiniGames);
  }
}

TEST_F(MinigameScenesTest, WithoutALoadingScreenTheQuizStillOpensAndClosesToTheMinigamesTab) {
  engine::Destroy(&Loading()->gameObject());
  // One frame lets the destruction take effect, so that Instance() gives null before the quiz is
  // opened.
  driver_->RunFrames(1);
  ASSERT_EQ(Loading(), nullptr);
  Host()->ShowTrivia();
  // One second is enough here because there is no loading screen to wait for; the close below gets
  // only 10 frames.
  driver_->RunFrames(60);
  ASSERT_TRUE(Loaded(GameMiniManager::kTriviaScene));
  EXPECT_FALSE(Host()->IsSceneLoading());
  Host()->HideTrivia();
  driver_->RunFrames(10);
  EXPECT_FALSE(Loaded(GameMiniManager::kTriviaScene));
  EXPECT_FALSE(Host()->IsMiniGameSceneOpen());
  EXPECT_EQ(MainMenu::Instance()->CurrentOpenRoute(), MenuTabRoute::MiniGames);
}

TEST_F(MinigameScenesTest, ADressUpSceneWithoutItsRoomRootSkipsTheSetUpAndLeavesTheRoomShown) {
  Scenes().RegisterBuilder(GameMiniManager::kSubmainScene, [](engine::Scene&) {
    engine::BuildScope build;
    engine::GameObject::Create("RoomCamera");
  });
  bool setUp = false;
  GameMiniManager::RegisterPostLoadSetUp(MiniGamesItemType::Submain, [&setUp](const auto&) { setUp = true; });
  const std::vector<std::string> roots = ActiveRoomRoots();
  Host()->ShowSubmain(nullptr);
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(Loaded(GameMiniManager::kSubmainScene));
  EXPECT_FALSE(setUp);
  EXPECT_EQ(ActiveRoomRoots(), roots);
  Host()->HideSubmain();
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(Host()->IsMiniGameSceneOpen());
}

// The three requests come without a frame between them, so the later two are refused while the
// first is still loading. It makes no difference whether they ask for the same scene or another
// one.
TEST_F(MinigameScenesTest, ASecondOpenWhileASceneIsOpenLoadsNothing) {
  Host()->ShowTrivia();
  Host()->ShowTrivia();
  Host()->ShowMinigame(MiniGamesItemType::Punch, nullptr);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Host()->sceneLoads, 1);
  EXPECT_FALSE(Loaded(GameMiniManager::kMachineScene));
}

TEST_F(MinigameScenesTest, TheMachineRewardIsPaidOnceAfterTheFadeWhateverTheLoadingBarDoes) {
  enum class Bar { Untouched, RetargetedAfterTheFade, NoLoadingScreen };
  // The run without a loading screen has to come last, since it destroys the screen the other two
  // need.
  for (Bar bar : {Bar::Untouched, Bar::RetargetedAfterTheFade, Bar::NoLoadingScreen}) {
    SCOPED_TRACE(static_cast<int>(bar));
    bool loaded = false;
    Host()->ShowMinigame(MiniGamesItemType::Punch, [&loaded] { loaded = true; });
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(Loaded(GameMiniManager::kMachineScene));
    EXPECT_EQ(Room()->CurrentExercise(), Exercise::Training);  // the machine opener sets its own
    EXPECT_FALSE(ActiveRoomRoots().empty());                   // the machines keep the room
    EXPECT_EQ(ActiveMarkers(), 0);

    if (bar == Bar::NoLoadingScreen) engine::Destroy(&Loading()->gameObject());
    driver_->RunFrames(1);
    int paid = 0;
    Host()->HideMinigame([&paid] { ++paid; });
    if (bar == Bar::RetargetedAfterTheFade) {
      // 50 frames are about 0.83 s. Retargeting earlier would be overwritten when the fade ends
      // and sets its own target, and the case would test nothing.
      driver_->RunFrames(50);  // past the 0.7 s fade: its final target is set
      Loading()->UpdateLoadingBar(0.4f);  // a later target takes the bar's report away
    }
    // The payment must still be outstanding here, 20 frames after the close or, in the retargeted
    // run, 70.
    driver_->RunFrames(20);
    EXPECT_EQ(paid, 0) << "paid before the fade";
    // Waits up to 600 frames, or 10 s, and stops at the first payment. The 300 frames after it
    // give a second payment time to show up, such as one from a late report of the bar.
    for (int i = 0; i < 40 && paid == 0; ++i) driver_->RunFrames(15);
    driver_->RunFrames(300);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(Loaded(GameMiniManager::kMachineScene));
    EXPECT_FALSE(Host()->IsMiniGameSceneOpen());
    // In the last run the screen is gone, so there is nothing to check.
    if (Loading()) {
      EXPECT_FALSE(Loading()->isShown());
    }
    EXPECT_EQ(MainMenu::Instance()->CurrentOpenRoute(), MenuTabRoute::MiniGames);
  }
}

TEST_F(MinigameScenesTest, AMachineClosedTwiceClosesAndPaysOnce) {
  Host()->ShowMinigame(MiniGamesItemType::Hammer, nullptr);
  ASSERT_TRUE(Settle());
  int paid = 0;
  const int unloads = Host()->sceneUnloads;
  Host()->HideMinigame([&paid] { ++paid; });
  driver_->RunFrames(1);
  // Comes one frame later, while the first close is still under way. Both callbacks raise the same
  // counter, so a total of 1 means that one of them was dropped.
  Host()->HideMinigame([&paid] { ++paid; });
  // Nearly 7 s, long enough for a second close or payment to become visible.
  driver_->RunFrames(400);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(Host()->sceneUnloads, unloads + 1);
  EXPECT_FALSE(Host()->IsMiniGameSceneOpen());
}

// With nothing open, a close must not run its callback, or the reward would be paid for a machine
// nobody played. It must not raise the loading screen either, and the 300 frames would reveal a
// delayed effect.
TEST_F(MinigameScenesTest, ClosingASceneThatIsNotOpenDoesNothing) {
  int paid = 0;
  Host()->HideMinigame([&paid] { ++paid; });
  Host()->HideTrivia();
  driver_->RunFrames(300);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(Host()->sceneUnloads, 0);
  EXPECT_FALSE(Loading()->isShown());
}

}  // namespace
