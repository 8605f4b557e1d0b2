/*
 * Creates several copies of a singleton component and checks which one Instance returns. With
 * IsPersistence set, the first copy stays through scene loads and a later copy removes itself;
 * without it, the newest copy takes over. Destroying the current copy leaves Instance null in both
 * cases.
 */
#include "core/singleton.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {
struct Kept : Singleton<Kept> {};
struct Scened : Singleton<Scened> {};
}  // namespace

TEST(Singleton, PersistentFirstCopyWinsAndSurvivesLoads) {
  engine::Engine e;
  e.scenes().RegisterBuilder("S", [](engine::Scene&) {
    engine::BuildScope build;
    auto* go = engine::GameObject::Create("k");
    go->AddComponent<Kept>()->IsPersistence = true;
  });
  e.scenes().LoadScene("S");
  Kept* first = Kept::Instance();
  ASSERT_NE(first, nullptr);
  e.scenes().LoadScene("S");  // a second copy destroys itself
  e.Step(1.0 / 60);
  EXPECT_EQ(Kept::Instance(), first);
  engine::Destroy(&first->gameObject());
  EXPECT_EQ(Kept::Instance(), nullptr);
}

TEST(Singleton, NonPersistentNewestWins) {
  engine::Engine e;
  auto* a = engine::GameObject::Create("a")->AddComponent<Scened>();
  auto* b = engine::GameObject::Create("b")->AddComponent<Scened>();
  EXPECT_EQ(Scened::Instance(), b);
  // Destroying a copy that has already been replaced must not clear the newer one.
  engine::Destroy(&a->gameObject());
  EXPECT_EQ(Scened::Instance(), b);
  engine::Destroy(&b->gameObject());
  EXPECT_EQ(Scened::Instance(), nullptr);
}
