/*
 * Checks that the object pool hands out, takes back and skips copies of a template, and that the
 * asset loader turns short names into resource paths. Both work on templates registered with the
 * fixture's engine, which must happen before a pool is initialised or a load is asked for. Copies
 * are placed under one shared parent, so its child count shows how many were really created.
 */
#include "core/object_pool.h"

#include <gtest/gtest.h>

#include "core/hb_asset_loader.h"
#include "engine/engine.h"
#include "engine/ui/rect_transform.h"

namespace {

struct Popup : engine::Component {
  int enables = 0;
  void OnEnable() override { ++enables; }
};

// The engine member comes before parent because creating an object needs it. Both exist by the
// time the constructor body registers the templates.
class PoolTest : public ::testing::Test {
 protected:
  PoolTest() {
    engine.resources().RegisterTemplate("Prefabs/Effects/Coin", [](engine::GameObject& root) {
      root.AddComponent<engine::RectTransform>();
    });
    engine.resources().RegisterTemplate("Prefabs/Popup/InfoPopup", [](engine::GameObject& root) {
      root.AddComponent<Popup>();
    });
    engine.resources().RegisterTemplate("Prefabs/Cutscenes/CutsceneManager", [](engine::GameObject&) {});
    engine.resources().RegisterTemplate("Prefabs/PunchTarget/Bag", [](engine::GameObject&) {});
    engine.resources().RegisterTemplate("Prefabs/Tool/Glove", [](engine::GameObject&) {});
  }
  engine::Engine engine;
  engine::GameObject* parent = engine::GameObject::Create("Effects");
};

TEST_F(PoolTest, FixedSizeNeverGrowsAndReusesTheReturnedCopy) {
  // A size of 3 is a hard limit: all copies are made by InitializePool, and later requests only
  // reuse them.
  ObjectPool pool("Prefabs/Effects/Coin", 3, &parent->transform());
  pool.InitializePool();
  EXPECT_EQ(parent->transform().childCount(), 3);
  engine::GameObject* a = pool.GetInstance();
  // The position goes to anchoredPosition, which is why the Coin template carries a RectTransform.
  engine::GameObject* b = pool.GetInstance({10, 20});
  // GetInstanceObject takes a copy out of the pool but leaves it inactive, unlike GetInstance.
  engine::GameObject* c = pool.GetInstanceObject();
  ASSERT_TRUE(a && b && c);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(c->activeSelf());
  EXPECT_EQ(b->GetComponent<engine::RectTransform>()->anchoredPosition(), (engine::Vec2{10, 20}));
  EXPECT_EQ(pool.GetInstance(), nullptr);
  pool.ReturnInstance(b);
  pool.ReturnInstance(b);  // a second return does not put it in twice
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(pool.GetInstance(), b);
  // Had the double return stored b twice, this would hand it out again while it is still in use.
  EXPECT_EQ(pool.GetInstance(), nullptr);
  EXPECT_EQ(parent->transform().childCount(), 3);
}

TEST_F(PoolTest, SizeZeroGrowsOneCopyPerRequest) {
  // Size 0 means no limit: nothing is made in advance, and a request that finds no free copy
  // creates one. Neither copy is returned here, so two requests leave two children.
  ObjectPool pool("Prefabs/Effects/Coin", 0, &parent->transform());
  pool.InitializePool();
  EXPECT_NE(pool.GetInstance(), nullptr);
  EXPECT_NE(pool.GetInstance(), nullptr);
  EXPECT_EQ(parent->transform().childCount(), 2);
}

TEST_F(PoolTest, DestroyedCopiesAreSkipped) {
  ObjectPool pool("Prefabs/Effects/Coin", 2, &parent->transform());
  pool.InitializePool();
  engine::GameObject* top = pool.GetInstanceObject();
  pool.ReturnInstance(top);
  // The copy is destroyed while the pool still holds it. The next request must pass over it to the
  // other copy, and the one after gets null, as a fixed pool does not replace the loss.
  engine::Destroy(top);
  EXPECT_NE(pool.GetInstance(), nullptr);
  EXPECT_EQ(pool.GetInstance(), nullptr);
}

TEST_F(PoolTest, AssetLoaderFolders) {
  auto* loader = engine::GameObject::Create("Loader")->AddComponent<HBAssetLoader>();
  // The loader adds the folder itself, giving "Prefabs/Popup/InfoPopup". A popup arrives inactive
  // under the given parent, while the scene object and the target below arrive active.
  Popup* popup = loader->LoadPopup<Popup>("InfoPopup", &parent->transform());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->gameObject().name(), "InfoPopup(Clone)");
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_EQ(popup->gameObject().parent(), parent);
  EXPECT_EQ(loader->LoadPopup<Popup>("Missing", &parent->transform()), nullptr);

  engine::GameObject* cutscenes = loader->LoadSceneObject("CutsceneManager", &parent->transform());
  ASSERT_NE(cutscenes, nullptr);
  EXPECT_TRUE(cutscenes->activeSelf());
  engine::Transform* target = loader->LoadTargetMiniGame("Bag", &parent->transform());
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->gameObject().activeSelf());
  // LoadTool answers with the full resource path instead of creating a copy.
  EXPECT_EQ(loader->LoadTool("Glove"), "Prefabs/Tool/Glove");
  EXPECT_EQ(loader->LoadTool("Nothing"), "");
}

}  // namespace
