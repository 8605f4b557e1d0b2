// The first scene's loader loads the scene to load in the background at its own priority; a
// negative scene to load leaves it idle.
#include "core/loading_screen_manager.h"

#include <gtest/gtest.h>

#include "core/hb_vital_manager.h"
#include "engine/engine.h"

namespace {

// Builds a two-scene game whose Game builder records that it ran and at which priority. The
// recorded priority starts at Low, which no test expects, so a builder that never ran cannot pass
// for one that did.
struct LoaderFixture : ::testing::Test {
  engine::Engine e;
  bool gameLoaded = false;
  engine::ThreadPriority priorityWhileLoading = engine::ThreadPriority::Low;

  void SetUp() override {
    // This is static and outlives the fixture, so it is set here and restored in TearDown. The
    // value 1 is the index of "Game" in the build list below.
    LoadingScreenManager::sceneToLoad = 1;
    e.scenes().SetBuildList({"Loading", "Game"});
    e.scenes().RegisterBuilder("Loading", [](engine::Scene&) {
      engine::BuildScope build;
      engine::GameObject::Create("HBVitalManager")->AddComponent<HBVitalManager>();
      engine::GameObject::Create("Loader")->AddComponent<LoadingScreenManager>()->loadThreadPriority =
          engine::ThreadPriority::Normal;
    });
    e.scenes().RegisterBuilder("Game", [this](engine::Scene&) {
      priorityWhileLoading = e.application().backgroundLoadingPriority;
      gameLoaded = true;
    });
  }
  void TearDown() override { LoadingScreenManager::sceneToLoad = 1; }
};

TEST_F(LoaderFixture, TheGameSceneLoadsAtTheLoadersPriority) {
  // Shows that the Normal seen later comes from the loader and not from the engine's starting
  // value.
  ASSERT_EQ(e.application().backgroundLoadingPriority, engine::ThreadPriority::BelowNormal);
  e.scenes().LoadScene("Loading");
  // The load runs in the background, so frames must pass before the Game builder is called.
  e.RunFrames(30);
  EXPECT_EQ(priorityWhileLoading, engine::ThreadPriority::Normal);
  EXPECT_EQ(e.application().backgroundLoadingPriority, engine::ThreadPriority::Normal);
  EXPECT_TRUE(gameLoaded);
}

TEST_F(LoaderFixture, ANegativeSceneToLoadLeavesTheLoaderIdle) {
  // Set before the Loading scene is loaded, because the loader in that scene acts on it.
  LoadingScreenManager::sceneToLoad = -1;
  e.scenes().LoadScene("Loading");
  e.RunFrames(30);
  EXPECT_FALSE(gameLoaded);
  EXPECT_EQ(e.application().backgroundLoadingPriority, engine::ThreadPriority::BelowNormal);
}

TEST_F(LoaderFixture, GoingToASceneThroughTheLoaderAsksForTheHighPriority) {
  // No frames are run: the priority and the target must be in place as soon as the call returns.
  LoadingScreenManager::LoadScene(1);
  EXPECT_EQ(e.application().backgroundLoadingPriority, engine::ThreadPriority::High);
  EXPECT_EQ(LoadingScreenManager::sceneToLoad, 1);
}

}  // namespace
