// The room scene of the map as the game maps it: the background variant, the objects that step
// aside for minigames, the fog of the first map, and the room state switch.
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "level_up_fixture.h"
#include "room/character_manager.h"
#include "room/scene_map_config.h"
#include "room/scene_mini_to_hide.h"

namespace {

using RoomSceneTest = LevelUpFixture;

TEST_F(RoomSceneTest, OnlyTheConfiguredVariantShowsAndTheOthersNeverReturn) {
  ASSERT_EQ(Room()->SetRoomBg3D(), 2);
  engine::GameObject* configObject = Room()->FindRootObject("SceneConfig");
  ASSERT_NE(configObject, nullptr);
  auto* config = configObject->GetComponent<SceneMapConfig>();
  ASSERT_NE(config, nullptr);
  for (const SceneMap& entry : config->SceneMaps()) {
    EXPECT_EQ(entry.map3D->activeSelf(), entry.ID == 2) << entry.ID;
    EXPECT_EQ(entry.map3D->GetComponent<SceneMiniToHide>()->EnableOnReturn, entry.ID == 2) << entry.ID;
  }
  EXPECT_EQ(Room()->OutroCutscene(), config->SceneMaps()[1].endCutscene.Get());
  EXPECT_EQ(Room()->FindSceneMiniToHideObjs().size(), 3u);
  EXPECT_FALSE(Room()->FindRootObject("IntroScene")->activeSelf()) << "the intro waits for a map change";
}

TEST_F(RoomSceneTest, CoveringTheRoomHidesExactlyWhatWasShown) {
  engine::GameObject* punch = Room()->FindRootObject("Punch");
  engine::GameObject* training = Room()->FindRootObject("Training");
  ASSERT_TRUE(punch && training);
  ASSERT_FALSE(punch->activeSelf());
  Room()->ShowSceneSceneObject(false);
  EXPECT_FALSE(training->activeSelf());
  Room()->ShowSceneSceneObject(true);
  EXPECT_TRUE(training->activeSelf());
  EXPECT_FALSE(punch->activeSelf());
}

TEST_F(RoomSceneTest, TheRoomStateSwitchesAreasAnimatorAndFog) {
  engine::Animator* animator = CharacterManager::Instance()->focusingData.characterAvatarAnimator.Get();
  ASSERT_NE(animator, nullptr);
  auto& render = driver_->engine().platform().render;
  EXPECT_TRUE(render.fog) << "C1 trains in fog";
  Room()->UpdateExercise(Exercise::Punch);
  EXPECT_TRUE(Room()->FindRootObject("Punch")->activeSelf());
  EXPECT_FALSE(Room()->FindRootObject("Training")->activeSelf());
  EXPECT_TRUE(animator->GetBool("isFight"));
  EXPECT_TRUE(animator->GetBool("isPunch"));
  EXPECT_FALSE(render.fog);
  // Idle keeps the stored state but applies the last row of the table.
  Room()->UpdateExercise(Exercise::Idle);
  EXPECT_EQ(Room()->CurrentExercise(), Exercise::Punch);
  EXPECT_FALSE(animator->GetBool("isFight"));
  Room()->UpdateExercise(Exercise::Training);
  EXPECT_TRUE(animator->GetBool("isTrainning"));
  EXPECT_TRUE(Room()->FindRootObject("Training")->activeSelf());
  EXPECT_TRUE(render.fog);
  EXPECT_EQ(render.fogStartDistance, 31);
  EXPECT_EQ(render.fogEndDistance, 259);
}

}  // namespace
