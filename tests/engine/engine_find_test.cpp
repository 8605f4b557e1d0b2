#include "engine/find.h"

#include <gtest/gtest.h>

namespace {
struct Marker : engine::Component {};
}  // namespace

TEST(EngineFind, LooksThroughLoadedScenesAndThePersistentOne) {
  engine::Engine e;
  auto* hidden = engine::GameObject::Create("Hidden");
  hidden->AddComponent<Marker>();
  hidden->SetTag("Player");
  hidden->SetActive(false);
  EXPECT_EQ(engine::FindObjectOfType<Marker>(), nullptr);
  EXPECT_NE(engine::FindObjectOfType<Marker>(/*includeInactive=*/true), nullptr);
  EXPECT_EQ(engine::FindWithTag("Player"), nullptr);  // tags are looked up on active objects only
  EXPECT_EQ(engine::FindRootObject("Hidden"), hidden);

  auto* kept = engine::GameObject::Create("Kept");
  auto* marker = engine::GameObject::Create("Child", kept)->AddComponent<Marker>();
  kept->SetTag("Player");
  engine::DontDestroyOnLoad(kept);
  EXPECT_EQ(engine::FindObjectOfType<Marker>(), marker);
  EXPECT_EQ(engine::FindWithTag("Player"), kept);
  EXPECT_EQ(engine::FindRootObject("Missing"), nullptr);
}
