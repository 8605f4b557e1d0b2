// Scene loads that take frames, held activation, unloads and objects kept across loads.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/error_line_guard.h"

using namespace engine;

namespace {

// Scene loading is checked through builders that put one root object, named after its scene, into
// the scene being built. A component on that root writes to a shared log when it awakes and when
// it is destroyed, so the log shows when a scene's content comes and goes. The tests start loads
// and unloads, step frames by hand, then look at the operation, the scene lookups and the log.
// Weak references taken beforehand tell whether old objects are gone.
struct Marker : Component {
  std::vector<std::string>* log;
  std::string tag;
  Marker(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
  void Awake() override { log->push_back(tag + ":awake"); }
  void OnDestroy() override { log->push_back(tag + ":destroy"); }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes().SetBuildList({"Loading", "Game", "Room1"});
    for (const char* name : {"Loading", "Game", "Room1", "Minigame"})
      scenes().RegisterBuilder(name, [this, name = std::string(name)](Scene&) {
        GameObject::Create(name + "Root")->AddComponent<Marker>(&log, name);
      });
    // Loads that are not held finish on their third frame. The frame counts in the tests below
    // rest on this.
    scenes().SetAsyncLoadFrames(3);
  }
  SceneManager& scenes() { return engine.scenes(); }
  void Frame() { engine.Step(1.0 / 60); }

  std::vector<std::string> log;  // before the engine, which ends the scenes
  Engine engine;
};

TEST_F(SceneTest, ExistsByBuildListOrBuilder) {
  ExpectErrorLines expected{"[Scenes] No scene at build index 7", "[Scenes] Scene 'Room9' is not in the build"};
  EXPECT_TRUE(scenes().SceneExists("Room1"));
  EXPECT_TRUE(scenes().SceneExists("Minigame"));  // a builder without a build index
  EXPECT_FALSE(scenes().SceneExists("Room9"));
  EXPECT_EQ(scenes().BuildIndexOf("Game"), 1);
  EXPECT_EQ(scenes().LoadSceneAsync("Room9"), nullptr);
  // The build list has indexes 0 to 2, so 7 is out of range.
  EXPECT_FALSE(scenes().LoadScene(7));
}

TEST_F(SceneTest, AdditiveLoadTakesFramesAndReportsProgress) {
  ASSERT_TRUE(scenes().LoadScene("Game"));
  std::vector<std::string> loaded;
  scenes().sceneLoaded.Add([&](Scene& s, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Additive) loaded.push_back(s.name());
  });
  auto op = scenes().LoadSceneAsync("Room1", LoadSceneMode::Additive);
  ASSERT_NE(op, nullptr);
  int completed = 0;
  op->completed.Add([&](AsyncOperation&) { ++completed; });
  std::vector<float> progress;
  // The limit of ten keeps a load that stays unfinished from hanging the test; the size check
  // below then fails.
  while (!op->isDone() && progress.size() < 10) {
    Frame();
    progress.push_back(op->progress());
  }
  EXPECT_EQ(progress.size(), 3u);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Room1"}));
  EXPECT_EQ(scenes().GetActiveScene()->name(), "Game");  // additive loads keep the active scene
  ASSERT_NE(scenes().GetSceneByName("Room1"), nullptr);
  EXPECT_NE(GameObject::Find("Room1Root"), nullptr);
  EXPECT_NE(GameObject::Find("GameRoot"), nullptr);
}

TEST_F(SceneTest, HeldActivationStopsAtNinetyPercent) {
  auto op = scenes().LoadSceneAsync("Room1", LoadSceneMode::Additive);
  // Set before any frame runs, because an unheld load would activate within three.
  op->allowSceneActivation = false;
  engine.RunFrames(10);
  EXPECT_FALSE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_EQ(scenes().GetSceneByName("Room1"), nullptr);
  // No "awake" entry yet: the scene's objects are not created while activation is held.
  EXPECT_TRUE(log.empty());
  op->allowSceneActivation = true;
  Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(log, (std::vector<std::string>{"Room1:awake"}));
}

TEST_F(SceneTest, UnloadDestroysTheSceneContent) {
  scenes().LoadScene("Game");
  scenes().LoadScene("Room1", LoadSceneMode::Additive);
  // A Ref turns false once its object is destroyed, which a raw pointer could not show.
  Ref<GameObject> room(GameObject::Find("Room1Root"));
  std::vector<std::string> unloaded;
  scenes().sceneUnloaded.Add([&](Scene& s) { unloaded.push_back(s.name()); });
  auto op = scenes().UnloadSceneAsync("Room1");
  ASSERT_NE(op, nullptr);
  // Unloading is deferred, so the content is still alive until the next frame.
  EXPECT_TRUE(room);
  Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(room);
  EXPECT_EQ(unloaded, (std::vector<std::string>{"Room1"}));
  EXPECT_EQ(scenes().GetSceneByName("Room1"), nullptr);
  EXPECT_NE(scenes().GetSceneByName("Game"), nullptr);
  EXPECT_EQ(log.back(), "Room1:destroy");
  EXPECT_EQ(scenes().UnloadSceneAsync("Room1"), nullptr);
  Frame();  // the unloaded scene is freed; nothing dangles
}

TEST_F(SceneTest, DontDestroyOnLoadSurvivesSingleLoads) {
  scenes().LoadScene("Loading");
  auto* keeper = GameObject::Create("Keeper");
  auto* child = GameObject::Create("Child", keeper);
  keeper->AddComponent<Marker>(&log, "keeper");
  DontDestroyOnLoad(child);  // a child keeps its whole root
  // Taken before the switch, to show that the old scene's own content does go.
  Ref<GameObject> loadingRoot(GameObject::Find("LoadingRoot"));
  scenes().LoadScene("Game");
  Frame();
  EXPECT_FALSE(loadingRoot);
  ASSERT_NE(GameObject::Find("Keeper"), nullptr);
  // The raw pointers can be used here because both objects outlived the load; the assertion above
  // stops the test otherwise.
  EXPECT_EQ(keeper->scene(), &scenes().persistentScene());
  EXPECT_EQ(child->scene(), &scenes().persistentScene());
  EXPECT_EQ(scenes().GetActiveScene()->name(), "Game");
  auto op = scenes().LoadSceneAsync("Room1");
  // Repeats the check for an asynchronous single load, which replaces Game within the three frames
  // set in SetUp.
  engine.RunFrames(3);
  EXPECT_TRUE(op->isDone());
  EXPECT_NE(GameObject::Find("Keeper"), nullptr);
  EXPECT_EQ(GameObject::Find("GameRoot"), nullptr);
  EXPECT_EQ(std::count(log.begin(), log.end(), "keeper:destroy"), 0);
}

TEST_F(SceneTest, SingleLoadFromInsideTheOldSceneIsSafe) {
  struct Switcher : Component {
    // Replaces the scene that holds this very component while its Update is still on the stack, so
    // the object has to last until the call returns.
    void Update() override { Engine::Current().scenes().LoadScene("Room1"); }
  };
  scenes().RegisterBuilder("Switching", [](Scene&) { GameObject::Create("s")->AddComponent<Switcher>(); });
  scenes().LoadScene("Switching");
  Frame();
  // By the end of that same frame the new root exists and the old object can no longer be found.
  EXPECT_NE(GameObject::Find("Room1Root"), nullptr);
  EXPECT_EQ(GameObject::Find("s"), nullptr);
  Frame();
}

}  // namespace
