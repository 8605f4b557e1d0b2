/*
 * Checks the room's cat in two parts. The patrol tests build a handler with a chosen number of
 * waypoints, with or without the cat offer bought, and let time run to see where the cat goes and
 * when it sleeps or wakes. The behaviour tests need only a bare engine: they check the height
 * offsets of the icon above the cat, and that the remembered screen position of that icon matches
 * one computed afresh after each change of its inputs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "character_fixture.h"
#include "core/iap_item.h"
#include "engine/camera.h"
#include "room/character_scene_builder.h"
#include "room/pet_behavior.h"
#include "room/pet_patrol_handler.h"

namespace {

class PetTest : public CharacterFixture {
 protected:
  PetPatrolHandler* MakePet(int waypoints, bool owned) {
    // The purchase has to come before the pet is set up, since ownership decides whether it
    // patrols or sleeps at its place.
    if (owned) state_.Purchasing(IAPItem::IAP_CAT_OFFER, "");
    PetPatrolHandler* pet = character_scene::BuildPetHandler(nullptr, waypoints);
    Frames(1);
    pet->InitPetModel();
    return pet;
  }
};

TEST_F(PetTest, OwnedCatWalksToTheFirstWaypointThenSleepsAndWakesOnItsTimers) {
  PetPatrolHandler* pet = MakePet(4, true);
  ASSERT_NE(pet->PetGo(), nullptr);
  Seconds(6.2);  // 1 s before the walk starts, 5 s of walking
  EXPECT_EQ(pet->currentWaitPoint, 0);
  EXPECT_TRUE(pet->isFinishIntroMovement);
  EXPECT_FALSE(pet->IsSleeping());

  // 30 s up and about, then asleep at the end of the current walk (at most a pause and a walk later).
  Seconds(30 - 6.2 - 0.1);
  // At 29.9 s the cat may not sleep yet; the next step reaches 30.2 s, just past the limit.
  EXPECT_FALSE(pet->isCanSleep);
  Seconds(0.3);
  EXPECT_TRUE(pet->isCanSleep);
  // Waits at most 16 s for the current pause and walk to end, looking every 0.1 s.
  for (int i = 0; i < 160 && !pet->IsSleeping(); ++i) Seconds(0.1);
  ASSERT_TRUE(pet->IsSleeping());
  EXPECT_TRUE(pet->PetBehavior()->mainAnim->GetBool("IsSleep"));
  // Sleep lasts about 20 s. It may have begun up to 0.1 s before the loop noticed, so 19.7 s is
  // surely too short and 20.1 s in total is enough.
  Seconds(19.7);
  EXPECT_TRUE(pet->IsSleeping());
  Seconds(0.4);
  EXPECT_FALSE(pet->IsSleeping());
  EXPECT_FALSE(pet->PetBehavior()->mainAnim->GetBool("IsSleep"));
}

TEST_F(PetTest, CatWithoutOfferSleepsAtItsPlaceWhateverTheNumberOfWaypoints) {
  struct Case {
    int waypoints;
    int sleepsAt;
  };
  // The sleeping place is index 2, or the last waypoint when there are fewer than three: one
  // waypoint gives 0, two give 1, and six still give 2.
  for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{6, 2}}) {
    SCOPED_TRACE(c.waypoints);
    PetPatrolHandler* pet = MakePet(c.waypoints, false);
    EXPECT_EQ(pet->DefaultWaitPoint(), c.sleepsAt);
    Seconds(6.2);
    EXPECT_TRUE(pet->IsSleeping());
    EXPECT_EQ(pet->currentWaitPoint, c.sleepsAt);
    // Asleep without the offer: the timers do not run.
    Seconds(40);
    EXPECT_TRUE(pet->IsSleeping());
    // Removes this case's cat before the next one is built, so they do not pile up in the scene.
    engine::Destroy(&pet->gameObject());
  }
}

TEST_F(PetTest, RandomWaypointNeverRepeatsTheCurrentOneAndCopesWithOne) {
  PetPatrolHandler* pet = character_scene::BuildPetHandler(nullptr, 1);
  EXPECT_EQ(pet->GetRandomWaitPoint(0), 0);  // no endless redraw
  engine::Destroy(&pet->gameObject());
  pet = character_scene::BuildPetHandler(nullptr, 2);
  // With two waypoints the only choice other than 0 is 1, so every draw has to return it.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(pet->GetRandomWaitPoint(0), 1);
  engine::Destroy(&pet->gameObject());
  pet = character_scene::BuildPetHandler(nullptr, 5);
  std::set<int> seen;
  // With four possible results, 400 draws make it practically certain that each comes up at least
  // once.
  for (int i = 0; i < 400; ++i) {
    const int w = pet->GetRandomWaitPoint(3);
    EXPECT_NE(w, 3);
    EXPECT_GE(w, 0);
    EXPECT_LT(w, 5);
    seen.insert(w);
  }
  // Five waypoints without the current one leave four.
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(PetTest, OwnedCatWithOneWaypointStaysThereWithoutLooping) {
  PetPatrolHandler* pet = MakePet(1, true);
  // Short of the 30 s after which an owned cat may sleep, so it must still be awake at its only
  // waypoint.
  Seconds(20);
  EXPECT_EQ(pet->currentWaitPoint, 0);
  EXPECT_FALSE(pet->IsSleeping());
}

TEST_F(PetTest, ReactivatingAnAsleepCatKeepsItAsleepWithTheSleepOffset) {
  PetPatrolHandler* pet = MakePet(3, false);
  Seconds(6.2);
  ASSERT_TRUE(pet->IsSleeping());
  // The cat's own active flag has to follow the handler's, both when hidden and when shown again.
  pet->gameObject().SetActive(false);
  EXPECT_FALSE(pet->PetGo()->activeSelf());
  pet->gameObject().SetActive(true);
  EXPECT_TRUE(pet->PetGo()->activeSelf());
  EXPECT_TRUE(pet->IsSleeping());
  // The icon sits at a different height for a sleeping cat, so waking the object must not bring
  // back the awake offset.
  EXPECT_FLOAT_EQ(pet->PetBehavior()->catOEIconBufferPosition.y, pet->PetBehavior()->heightDeltaSleep);
}

TEST(PetBehaviorTest, IconOffsetsScaleWithTheScreenHeight) {
  // These tests run without the fixture, so the engine has to exist before the first object is
  // created and outlive them all.
  engine::Engine engine;
  auto* cat = engine::GameObject::Create("Cat")->AddComponent<PetBehavior>();
  cat->ComputeHeightDeltas(1140);
  EXPECT_FLOAT_EQ(cat->heightDeltaAwake, 125);
  EXPECT_FLOAT_EQ(cat->heightDeltaSleep, 105);
}

// The kept icon target against the screen point worked out afresh, after each input moves.
TEST(PetBehaviorTest, KeptIconTargetFollowsEveryInput) {
  engine::Engine engine;
  using engine::GameObject;
  GameObject* eyeObject = GameObject::Create("Main Camera");
  eyeObject->SetTag("MainCamera");
  auto* eye = eyeObject->AddComponent<engine::Camera>();
  eyeObject->transform().SetPosition({0, 1, -10});
  GameObject* otherEyeObject = GameObject::Create("Other Camera");
  auto* otherEye = otherEyeObject->AddComponent<engine::Camera>();
  otherEyeObject->transform().SetPosition({2, 0, -8});
  GameObject* room = GameObject::Create("Room");
  // Starts as an object the icon does not depend on and later becomes the parent of the followed
  // point, after which moving it has to count.
  GameObject* shelf = GameObject::Create("Shelf");
  shelf->transform().SetPosition({-1, 0, 2});
  GameObject* catObject = GameObject::Create("Cat", room);
  auto* cat = catObject->AddComponent<PetBehavior>();
  cat->uiFollowingGO = GameObject::Create("UIFollow", catObject);
  cat->uiFollowingGO->transform().SetLocalPosition({0.3f, 0.6f, 0});
  GameObject* otherPoint = GameObject::Create("OtherPoint", room);
  otherPoint->transform().SetLocalPosition({-0.5f, 0.2f, 1});
  engine::Camera* camera = eye;
  // The reference value: the followed point projected by the current camera, plus the icon offset,
  // with nothing remembered between calls.
  const auto fresh = [&] {
    return camera->WorldToScreenPoint(cat->uiFollowingGO->transform().position()) + cat->catOEIconBufferPosition;
  };
  // Looked up on each call, because one of the steps replaces the followed object.
  const auto follow = [&]() -> engine::Transform& { return cat->uiFollowingGO->transform(); };
  enum Target { Stays, Moves, Either };  // Either: only rounding may move it
  struct Step {
    const char* what;
    std::function<void()> move;
    Target target;
  };
  // The steps build on each other and their order matters. Each starts from the state the previous
  // one left, so moving the shelf changes nothing at first, but does once the followed point hangs
  // under it.
  const Step steps[] = {
      {"nothing", [] {}, Stays},
      {"the followed point", [&] { follow().SetLocalPosition({0.4f, 0.6f, 0}); }, Moves},
      {"the cat", [&] { catObject->transform().SetLocalPosition({0.5f, 0, 1}); }, Moves},
      {"the room's turn", [&] { room->transform().SetLocalEulerAngles({0, 20, 0}); }, Moves},
      {"the room's scale", [&] { room->transform().SetLocalScale({2, 2, 2}); }, Moves},
      {"an unrelated object", [&] { shelf->transform().SetPosition({4, 4, 4}); }, Stays},
      {"a new parent, the world point kept", [&] { follow().SetParent(&shelf->transform()); }, Either},
      {"the new parent", [&] { shelf->transform().SetPosition({-2, 0, 2}); }, Moves},
      {"another followed point", [&] { cat->uiFollowingGO = otherPoint; }, Moves},
      {"the camera's place", [&] { eyeObject->transform().SetPosition({0.5f, 1, -10}); }, Moves},
      {"the camera's turn", [&] { eyeObject->transform().SetLocalEulerAngles({5, -3, 0}); }, Moves},
      {"the camera moved and set back",
       [&] {
         // The camera ends where an earlier step had put it, so the target must come out unchanged
         // although the position was set twice.
         eyeObject->transform().SetPosition({0.6f, 1, -10});
         eyeObject->transform().SetPosition({0.5f, 1, -10});
       },
       Stays},
      {"the field of view", [&] { eye->fieldOfView = 45; }, Moves},
      {"orthographic", [&] { eye->orthographic = true; }, Moves},
      {"the orthographic size", [&] { eye->orthographicSize = 3; }, Moves},
      {"the screen", [&] { engine.platform().screen.SetResolution(720, 1600); }, Moves},
      {"the offset", [&] { cat->catOEIconBufferPosition = {0, 120, 0}; }, Moves},
      {"another camera", [&] { camera = otherEye; }, Moves},
  };
  engine::Vec3 before = cat->IconTarget(*camera);
  EXPECT_EQ(before, fresh());
  for (const Step& step : steps) {
    step.move();
    const engine::Vec3 kept = cat->IconTarget(*camera);
    const engine::Vec3 expected = fresh();
    // Compared exactly, not within a tolerance, so the kept value has to be the same calculation
    // on the same inputs.
    EXPECT_EQ(kept.x, expected.x) << step.what;
    EXPECT_EQ(kept.y, expected.y) << step.what;
    EXPECT_EQ(kept.z, expected.z) << step.what;
    if (step.target != Either) {
      // Also checks the step itself: one meant to move the target must really do so, or a stale
      // value would pass unnoticed.
      EXPECT_EQ(!(kept == before), step.target == Moves) << step.what;
    }
    // A second request with no change in between must return the same point.
    EXPECT_EQ(cat->IconTarget(*camera), kept) << step.what << ", asked again";
    before = kept;
  }
}

}  // namespace
