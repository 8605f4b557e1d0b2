#include <gtest/gtest.h>

#include <set>

#include "character_fixture.h"
#include "core/iap_item.h"
#include "room/character_scene_builder.h"
#include "room/pet_behavior.h"
#include "room/pet_patrol_handler.h"

namespace {

class PetTest : public CharacterFixture {
 protected:
  PetPatrolHandler* MakePet(int waypoints, bool owned) {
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
  EXPECT_FALSE(pet->isCanSleep);
  Seconds(0.3);
  EXPECT_TRUE(pet->isCanSleep);
  for (int i = 0; i < 160 && !pet->IsSleeping(); ++i) Seconds(0.1);
  ASSERT_TRUE(pet->IsSleeping());
  EXPECT_TRUE(pet->PetBehavior()->mainAnim->GetBool("IsSleep"));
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
    engine::Destroy(&pet->gameObject());
  }
}

TEST_F(PetTest, RandomWaypointNeverRepeatsTheCurrentOneAndCopesWithOne) {
  PetPatrolHandler* pet = character_scene::BuildPetHandler(nullptr, 1);
  EXPECT_EQ(pet->GetRandomWaitPoint(0), 0);  // no endless redraw
  engine::Destroy(&pet->gameObject());
  pet = character_scene::BuildPetHandler(nullptr, 2);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(pet->GetRandomWaitPoint(0), 1);
  engine::Destroy(&pet->gameObject());
  pet = character_scene::BuildPetHandler(nullptr, 5);
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) {
    const int w = pet->GetRandomWaitPoint(3);
    EXPECT_NE(w, 3);
    EXPECT_GE(w, 0);
    EXPECT_LT(w, 5);
    seen.insert(w);
  }
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(PetTest, OwnedCatWithOneWaypointStaysThereWithoutLooping) {
  PetPatrolHandler* pet = MakePet(1, true);
  Seconds(20);
  EXPECT_EQ(pet->currentWaitPoint, 0);
  EXPECT_FALSE(pet->IsSleeping());
}

TEST_F(PetTest, ReactivatingAnAsleepCatKeepsItAsleepWithTheSleepOffset) {
  PetPatrolHandler* pet = MakePet(3, false);
  Seconds(6.2);
  ASSERT_TRUE(pet->IsSleeping());
  pet->gameObject().SetActive(false);
  EXPECT_FALSE(pet->PetGo()->activeSelf());
  pet->gameObject().SetActive(true);
  EXPECT_TRUE(pet->PetGo()->activeSelf());
  EXPECT_TRUE(pet->IsSleeping());
  EXPECT_FLOAT_EQ(pet->PetBehavior()->catOEIconBufferPosition.y, pet->PetBehavior()->heightDeltaSleep);
}

TEST(PetBehaviorTest, IconOffsetsScaleWithTheScreenHeight) {
  engine::Engine engine;
  auto* cat = engine::GameObject::Create("Cat")->AddComponent<PetBehavior>();
  cat->ComputeHeightDeltas(1140);
  EXPECT_FLOAT_EQ(cat->heightDeltaAwake, 125);
  EXPECT_FLOAT_EQ(cat->heightDeltaSleep, 105);
}

}  // namespace
