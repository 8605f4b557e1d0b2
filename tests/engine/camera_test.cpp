/*
 * Builds a small scene in a live Engine, changes cameras, tags and priorities, and checks which
 * camera wins and where it ends up. The fixture supplies one tagged camera with a brain on the
 * same object, and MakeVcam adds the candidates the brain picks from. Choices made by the brain
 * are read after running frames, while the main camera lookup and the dolly position are read
 * straight after a change.
 */
#include "engine/camera.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/engine.h"

using namespace engine;

namespace {
class CameraTest : public ::testing::Test {
 protected:
  // Declared first, so the engine exists before SetUp creates objects in it.
  Engine engine;
  GameObject* mainGo = nullptr;
  Camera* cam = nullptr;
  CameraBrain* brain = nullptr;

  void SetUp() override {
    mainGo = GameObject::Create("Main Camera");
    mainGo->SetTag("MainCamera");
    cam = mainGo->AddComponent<Camera>();
    brain = mainGo->AddComponent<CameraBrain>();
    // One second gives the blend test room to look midway and again past the end.
    brain->defaultBlend.seconds = 1;
  }
  VirtualCamera* MakeVcam(const std::string& name, int priority, Vec3 at) {
    auto* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    auto* v = go->AddComponent<VirtualCamera>();
    v->priority = priority;
    return v;
  }
};
}  // namespace

TEST_F(CameraTest, MainCameraAndProjectionRoundTrip) {
  EXPECT_EQ(Camera::main(), cam);
  const Vec3 ahead = cam->WorldToViewportPoint({0, 0, 10});
  EXPECT_NEAR(ahead.x, 0.5f, 1e-5);
  EXPECT_NEAR(ahead.y, 0.5f, 1e-5);
  // Viewport z is the distance in front of the camera, not a 0 to 1 value.
  EXPECT_NEAR(ahead.z, 10.0f, 1e-5);
  const Vec3 p{1.5f, -2.0f, 8.0f};
  // The screen point keeps its depth in z, which is what lets a 2D position go back to a single
  // world point.
  const Vec3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
  EXPECT_NEAR(back.x, p.x, 1e-3);
  EXPECT_NEAR(back.y, p.y, 1e-3);
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

// The kept main camera against a fresh search of the enabled cameras, after each input moves.
TEST(CameraMain, KeptMainCameraFollowsEveryInput) {
  // The reference answer: the first tagged camera in allCameras order, searched anew on each call.
  const auto fresh = [] {
    for (Camera* c : Camera::allCameras())
      if (c->gameObject().CompareTag("MainCamera")) return c;
    return static_cast<Camera*>(nullptr);
  };
  auto engine = std::make_unique<Engine>();
  GameObject* firstGo = GameObject::Create("First");
  Camera* first = firstGo->AddComponent<Camera>();
  GameObject* secondGo = GameObject::Create("Second");
  secondGo->AddComponent<Camera>();
  GameObject* other = GameObject::Create("Other");
  struct Step {
    const char* what;
    std::function<void()> move;
  };
  // The steps build on each other, so their order matters. Disabling and enabling the first camera
  // moves it behind the second, for example, so the tagged second camera then wins although the
  // first is tagged too.
  const Step steps[] = {
      {"no camera tagged", [] {}},
      {"the second tagged", [&] { secondGo->SetTag("MainCamera"); }},
      {"the first tagged too", [&] { firstGo->SetTag("MainCamera"); }},
      {"another object tagged", [&] { other->SetTag("MainCamera"); }},
      {"the first untagged", [&] { firstGo->SetTag("Untagged"); }},
      {"the first tagged again", [&] { firstGo->SetTag("MainCamera"); }},
      {"the first disabled", [&] { first->SetEnabled(false); }},
      {"the first enabled again, now after the second", [&] { first->SetEnabled(true); }},
      {"the second's object inactive", [&] { secondGo->SetActive(false); }},
      {"a third added, tagged", [&] {
         GameObject* go = GameObject::Create("Third");
         go->SetTag("MainCamera");
         go->AddComponent<Camera>();
       }},
      {"the first destroyed", [&] { Destroy(firstGo); }},
      {"a frame", [&] { engine->RunFrames(1); }},
      {"a new engine in its place", [&] {
         // Reset comes first so the old engine is gone before the new one is constructed; a plain
         // assignment would have both alive at once. Pointers to the old objects are dead from
         // here on, and the last step uses none of them.
         engine.reset();
         engine = std::make_unique<Engine>();
       }},
      {"a camera in the new engine, tagged", [&] {
         GameObject* go = GameObject::Create("New");
         go->AddComponent<Camera>();
         go->SetTag("MainCamera");
       }},
  };
  for (const Step& step : steps) {
    step.move();
    EXPECT_EQ(Camera::main(), fresh()) << step.what;
    // The second call has no change before it, so it checks the answer kept by the first.
    EXPECT_EQ(Camera::main(), fresh()) << step.what << ", asked again";
  }
}

TEST_F(CameraTest, BrainBlendsOnASwitchAndPicksPriorityThenLatest) {
  auto* training = MakeVcam("CM CamTrainning", 10, {0, 0, 0});
  engine.RunFrames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), training);
  EXPECT_FALSE(brain->IsBlending());  // the first camera is a cut
  std::vector<std::string> activated;
  // Added after the first frame, so the opening activation of the training camera is not in the
  // list.
  brain->cameraActivated.Add([&](VirtualCamera* to, VirtualCamera*) { activated.push_back(to->gameObject().name()); });

  auto* levelUp = MakeVcam("CM CamLevelUp", 10, {10, 0, 0});  // same priority, activated later
  engine.RunFrames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), levelUp);
  EXPECT_TRUE(brain->IsBlending());
  engine.RunFor(0.5);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_GT(mainGo->transform().position().x, 0.0f);
  EXPECT_LT(mainGo->transform().position().x, 10.0f);
  // With the 0.5 seconds already run this makes 1.05, just past the one second blend.
  engine.RunFor(0.55);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_NEAR(mainGo->transform().position().x, 10.0f, 1e-4);

  levelUp->gameObject().SetActive(false);  // back to the training camera, with a custom cut
  // Set before the next frame, because that is when the brain notices the switch and chooses its
  // blend.
  brain->SetCustomBlend(CameraBrain::kAnyCamera, "CM CamTrainning", {BlendStyle::Cut, 0});
  engine.RunFrames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), training);
  EXPECT_FALSE(brain->IsBlending());
  training->priority = 5;
  auto* high = MakeVcam("Boss", 20, {0, 5, 0});
  training->MoveToTopOfPrioritySubqueue();  // ties only: the higher priority still wins
  engine.RunFrames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), high);
  EXPECT_EQ(activated, (std::vector<std::string>{"CM CamLevelUp", "CM CamTrainning", "Boss"}));
}

TEST_F(CameraTest, DollyPathPlacesTheCamera) {
  auto* pathGo = GameObject::Create("Track");
  auto* path = pathGo->AddComponent<CameraPath>();
  path->waypoints = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
  auto* v = MakeVcam("Dolly", 10, {});
  v->dolly.SetPath(path);
  // In the default units 1.5 is halfway from waypoint 1 to waypoint 2, which is (5, 0, 10).
  v->dolly.pathPosition = 1.5f;
  EXPECT_NEAR(v->State().position.x, 5.0f, 1e-5);
  v->dolly.positionUnits = PathUnits::Normalized;
  v->dolly.pathPosition = 1.0f;
  EXPECT_NEAR(v->State().position.x, 10.0f, 1e-5);
  v->dolly.positionUnits = PathUnits::Distance;
  // Five units along the first leg, which is 10 long, gives z = 5.
  v->dolly.pathPosition = 5.0f;
  EXPECT_NEAR(v->State().position.z, 5.0f, 1e-5);
  Destroy(pathGo);
  // No frame runs in between: the dolly stops returning the path as soon as its object is
  // destroyed.
  EXPECT_EQ(v->dolly.path(), nullptr);
}
