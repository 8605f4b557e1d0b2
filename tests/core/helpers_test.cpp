/*
 * Checks the small static helpers for saved values, network state, scene objects, canvases and
 * logging, and the sprite cache. Tests that touch engine state create their own Engine first; the
 * helpers find it without being handed it, so it has to outlive every call in the test. Results
 * are read back through the engine's objects, through the captured log, or through two local
 * components that count the calls they receive.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/canvas_extensions.h"
#include "core/data_helper.h"
#include "core/double_extensions.h"
#include "core/hb_logger.h"
#include "core/hb_utils.h"
#include "core/network_utils.h"
#include "core/resource_manager.h"
#include "core/scene_extensions.h"
#include "core/scene_object_extensions.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

// Counts the notifications themselves, because a needless SetActive leaves the final state correct
// and would otherwise go unseen.
struct Counter : engine::Component {
  int enables = 0, disables = 0;
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

// Has the two methods that Active calls on its template argument. They only count and never switch
// the object off, so activeSelf shows whether Active did that itself.
struct FakeHandler : engine::Component {
  int shown = 0, hidden = 0;
  void MoveOnscreen() { ++shown; }
  void MoveOffscreen() { ++hidden; }
};

TEST(DataHelper, BooleansAreOneAndZero) {
  engine::Engine e;
  EXPECT_TRUE(DataHelper::GetBool("absent", true));
  EXPECT_FALSE(DataHelper::GetBool("absent", false));
  DataHelper::SetInt("five", 5);
  // A stored 5 reads as true, so the test for true is not limited to the value 1.
  EXPECT_TRUE(DataHelper::GetBool("five", false));
  DataHelper::SetBool("flag", false);
  // False is stored as a real 0, not as a missing key, so the defaults 7 and true are both
  // ignored.
  EXPECT_EQ(DataHelper::GetInt("flag", 7), 0);
  EXPECT_FALSE(DataHelper::GetBool("flag", true));
  DataHelper::SetFloat("f", 1.5f);
  EXPECT_FLOAT_EQ(DataHelper::GetFloat("f", 0), 1.5f);
  DataHelper::SetString("s", "x");
  EXPECT_EQ(DataHelper::GetString("s", ""), "x");
}

TEST(NetworkUtils, FollowsThePlatform) {
  engine::Engine e;
  EXPECT_TRUE(NetworkUtils::HasConnection());
  e.network().SetReachable(false);
  EXPECT_FALSE(NetworkUtils::HasConnection());
}

TEST(SceneObjectHelpers, SetActiveIfNotSendsNoNeedlessNotification) {
  engine::Engine e;
  auto* c = engine::GameObject::Create("o")->AddComponent<Counter>();
  // The one enable comes from adding the component to an active object; this call must add no
  // second one.
  HbUtils::SetActiveIfNot(&c->gameObject(), true);
  EXPECT_EQ(c->enables, 1);
  EXPECT_EQ(c->disables, 0);
  HbUtils::SetActiveIfNot(&c->gameObject(), false);
  // The repeated call finds the object already inactive, so disables stays at 1.
  HbUtils::SetActiveIfNot(&c->gameObject(), false);
  EXPECT_EQ(c->disables, 1);
  // A null object is accepted and ignored; the check is that the call returns.
  HbUtils::SetActiveIfNot(nullptr, true);
}

TEST(SceneObjectHelpers, ActiveUsesTheAnimationHandlerWhenThereIsOne) {
  engine::Engine e;
  auto* animated = engine::GameObject::Create("a")->AddComponent<FakeHandler>();
  // With a handler, hiding goes through MoveOffscreen and the object stays active. The plain
  // object below has none and is deactivated directly.
  SceneObjectExtensions::Active<FakeHandler>(&animated->gameObject(), false);
  EXPECT_EQ(animated->hidden, 1);
  EXPECT_TRUE(animated->gameObject().activeSelf());
  auto* plain = engine::GameObject::Create("p");
  SceneObjectExtensions::Active<FakeHandler>(plain, false);
  EXPECT_FALSE(plain->activeSelf());
  std::vector<engine::GameObject*> list{plain, &animated->gameObject()};
  // The list is taken by reference and emptied, so the caller keeps no pointers to destroyed
  // objects.
  SceneObjectExtensions::DestroyAll(list);
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(plain->IsAlive());
}

TEST(SceneObjectHelpers, RecursiveFindChildDepthFirst) {
  engine::Engine e;
  auto* root = engine::GameObject::Create("root");
  auto* a = engine::GameObject::Create("A", root);
  // This Icon lies one level deeper than b, but under A, the first child. Depth-first search
  // finishes A's branch before it looks at b, so this one is found first.
  auto* deep = engine::GameObject::Create("Icon", a);
  auto* b = engine::GameObject::Create("Icon", root);
  auto* ignored = engine::GameObject::Create("Icon_old", root);
  (void)ignored;
  EXPECT_EQ(CanvasExtensions::RecursiveFindChild(&root->transform(), "Icon"), &deep->transform());
  EXPECT_EQ(CanvasExtensions::RecursiveFindChild(&root->transform(), "Icon", ""), &deep->transform());
  // Both Icon objects are ruled out by the third argument, which occurs in their names.
  EXPECT_EQ(CanvasExtensions::RecursiveFindChild(&root->transform(), "Icon", "Ic"), nullptr);
  EXPECT_EQ(CanvasExtensions::RecursiveFindChild(&root->transform(), "Missing"), nullptr);
  // Find looks only at the listed objects: A has a child called Icon, yet the answer is b.
  EXPECT_EQ(CanvasExtensions::Find({a, b}, "Icon"), b);
  // Two objects of the same name are an error, whereas no match gives null.
  EXPECT_THROW(CanvasExtensions::Find({deep, b}, "Icon"), std::invalid_argument);
  EXPECT_EQ(CanvasExtensions::Find({a}, "none"), nullptr);
}

TEST(SceneObjectHelpers, SceneNamesAndCanvasPositions) {
  engine::Engine e;
  // Entries may carry a folder and an extension. Only the bare file name counts, without regard to
  // case, so "c1" finds "Scenes/Rooms/C1.unity".
  e.scenes().SetBuildList({"Scenes/Loading.unity", "Game", "Scenes/Rooms/C1.unity"});
  EXPECT_TRUE(SceneExtensions::DoesSceneExist("c1"));
  EXPECT_TRUE(SceneExtensions::DoesSceneExist("GAME"));
  EXPECT_FALSE(SceneExtensions::DoesSceneExist(""));
  EXPECT_FALSE(SceneExtensions::DoesSceneExist("C2"));

  auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
  canvas->SetSize({1000, 2000});
  // Canvas positions are measured from the centre: (0.75 - 0.5) * 1000 = 250 and (0.25 - 0.5) *
  // 2000 = -500. The depth of 3 is dropped.
  const engine::Vec3 p = CanvasExtensions::ViewportToCanvasPosition(*canvas, {0.75f, 0.25f, 3});
  EXPECT_FLOAT_EQ(p.x, 250);
  EXPECT_FLOAT_EQ(p.y, -500);
  EXPECT_FLOAT_EQ(p.z, 0);
  e.platform().screen.width = 500;
  e.platform().screen.height = 1000;
  // Pixels are first divided by the screen size: 500 / 500 = 1 gives (1 - 0.5) * 1000 = 500, and 0
  // gives -0.5 * 2000 = -1000.
  const engine::Vec3 s = CanvasExtensions::ScreenToCanvasPosition(*canvas, {500, 0, 0});
  EXPECT_FLOAT_EQ(s.x, 500);
  EXPECT_FLOAT_EQ(s.y, -1000);
  EXPECT_DOUBLE_EQ(DoubleExtensions::Clamp(5, 0, 3), 3);
  EXPECT_DOUBLE_EQ(DoubleExtensions::Clamp(-1, 0, 3), 0);
}

TEST(HBLogger, Formats) {
  engine::Engine e;
  engine::LogCapture log;
  // Lowered before the first call so that debug messages reach the capture.
  engine::Log::SetMinLevel(engine::LogLevel::Debug);
  HBLogger::LogDebugColor("hi");
  HBLogger::LogIAP("bought");
  HBLogger::LogTemporaryChannel("ads", "shown");
  // Each channel takes two upper-case hex digits, so the zero blue channel must come out as 00.
  HBLogger::LogDebug("x", LogColor{0x12, 0xAB, 0x00});
  EXPECT_TRUE(log.Contains("<color=#FFA600>hi</color>"));
  EXPECT_TRUE(log.Contains("IAP | <color=#00FF00>bought</color>"));
  EXPECT_TRUE(log.Contains("#ads# shown"));
  EXPECT_TRUE(log.Contains("<color=#12AB00>x</color>"));
}

TEST(ResourceManager, CachesFoundSpritesOnly) {
  engine::Engine e;
  e.resources().RegisterSprite("Sprites/Maps/C1");
  ResourceManager cache;
  const engine::Sprite* first = cache.LoadSprite("Sprites/Maps/C1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.LoadSprite("Sprites/Maps/C1"), first);
  EXPECT_EQ(cache.CachedCount(), 1u);
  // Asked for twice to show that a miss returns null each time and adds no entry; the count stays
  // at 1.
  EXPECT_EQ(cache.LoadSprite("Sprites/Maps/C9"), nullptr);
  EXPECT_EQ(cache.LoadSprite("Sprites/Maps/C9"), nullptr);
  EXPECT_EQ(cache.CachedCount(), 1u);
  e.resources().RegisterSprite("Sprites/Maps/C9");  // a miss is tried again next time
  EXPECT_NE(cache.LoadSprite("Sprites/Maps/C9"), nullptr);
  EXPECT_EQ(cache.CachedCount(), 2u);
}

}  // namespace
