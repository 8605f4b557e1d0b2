// The room scene of the map as the game maps it: the background variant, the objects that step
// aside for minigames, the fog of the first map, and the room state switch.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animator.h"
#include "engine/timeline.h"
#include "fights/minigame_scene.h"
#include "level_up_fixture.h"
#include "room/character_manager.h"
#include "room/scene_map_config.h"
#include "room/object_rotator.h"
#include "room/scene_mini_to_hide.h"
#include "room/scene_winter_deer_controller.h"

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

// A room scene's own pieces, on the default configuration: the seasonal sleigh stays hidden,
// the sign turns, the machine scene shows the room's background variant.
TEST_F(RoomSceneTest, TheSleighWaitsForItsConfigurationTheSignTurnsAndTheMachinesShowTheRoomsVariant) {
  engine::GameObject* configObject = Room()->FindRootObject("SceneConfig");
  auto* config = configObject->GetComponent<SceneMapConfig>();
  const SceneMap& shown = config->SceneMaps()[1];
  ASSERT_EQ(shown.ID, 2);
  ASSERT_EQ(shown.specialObjectLst.size(), 1u);
  EXPECT_FALSE(shown.specialObjectLst[0].GO->activeSelf()) << "no loop configured";

  auto* sign = shown.map3D->transform().Find("Sign")->gameObject().GetComponent<ObjectRotator>();
  ASSERT_NE(sign, nullptr);
  const engine::Vec3 before = sign->transform().localRotation().Rotate({1, 0, 0});
  Run("wait 1");
  const engine::Vec3 after = sign->transform().localRotation().Rotate({1, 0, 0});
  // 10 degrees a second about the up axis.
  EXPECT_NEAR(std::atan2(-after.z, after.x) - std::atan2(-before.z, before.x), 10 * 3.14159265f / 180, 0.01f);

  Room()->ShowMinigamePunchHammer(Exercise::Mini_Punch);
  Run("wait 2");
  ASSERT_NE(_MinigameScene::Instance(), nullptr);
  engine::Transform* backgrounds = _MinigameScene::Instance()->transform().Find("Backgrounds");
  ASSERT_NE(backgrounds, nullptr);
  for (int variant = 1; variant <= 3; ++variant)
    EXPECT_EQ(backgrounds->Find("Map3D_" + std::to_string(variant))->gameObject().activeSelf(), variant == 2) << variant;
}

// "config_room" gives the sleigh its loop and interval: it flies for the interval, hides, and
// starts again a loop later.
TEST_F(RoomSceneTest, AConfiguredSleighFliesForItsIntervalAndComesBackAfterItsLoop) {
  auto& settings = driver_->engine().settings();
  settings.SetFloat("GameRoomManager_SetFlyingObjectLoop", 20);
  settings.SetFloat("GameRoomManager_SetFlyingObjectShowInterval", 15);
  settings.Save();
  Boot();
  auto* config = Room()->FindRootObject("SceneConfig")->GetComponent<SceneMapConfig>();
  engine::GameObject* santa = config->SceneMaps()[1].specialObjectLst[0].GO.Get();
  ASSERT_TRUE(santa->activeSelf());
  auto* deer = santa->GetComponent<SceneWinterDeerController>();
  engine::GameObject* sleigh = deer->GO.Get();
  EXPECT_TRUE(sleigh->activeSelf());
  EXPECT_TRUE(deer->IsFlying());
  const float startX = deer->startPosition->transform().position().x;
  const float endX = deer->endPosition->transform().position().x;
  // Started as the room loaded, a little before the boot's wait ended.
  for (int i = 0; i < 200 && deer->IsFlying(); ++i) Run("wait 0.1");
  EXPECT_FALSE(sleigh->activeSelf());
  EXPECT_NEAR(santa->transform().position().x, endX, 1e-3);
  Run("wait 19.8");
  EXPECT_FALSE(sleigh->activeSelf());
  Run("wait 0.3");
  EXPECT_TRUE(sleigh->activeSelf());
  EXPECT_TRUE(deer->IsFlying());
  EXPECT_LT(santa->transform().position().x, startX + (endX - startX) * 0.1f);
}

// With the Santa skin the intro and the outro play Santa in their placeholders' places; without
// it the intro plays the room's own boxer.
TEST_F(RoomSceneTest, TheCutscenesPlaySantaInThePlaceholdersPlacesWithTheSantaSkin) {
  engine::GameObject* intro = Room()->FindRootObject("IntroScene");
  auto* introTimeline = intro->GetComponent<engine::PlayableDirector>();
  intro->SetActive(true);
  Room()->UpdateIntroScene(nullptr);
  EXPECT_NE(intro->transform().Find("Avt_IS"), nullptr) << "no Santa skin: the placeholder stays";
  engine::Transform* boxer = Room()->FindRootObject("Training")->transform().Find("Character/Avatar");
  EXPECT_EQ(introTimeline->GetGenericBinding("Character"), &boxer->gameObject());
  intro->SetActive(false);

  State().AddNewModel("Santa");
  Run("quit");
  Boot();
  ASSERT_TRUE(CharacterManager::Instance()->_isUnlockSkinSanta);
  intro = Room()->FindRootObject("IntroScene");
  introTimeline = intro->GetComponent<engine::PlayableDirector>();
  intro->SetActive(true);
  Room()->UpdateIntroScene(nullptr);
  Run("frames 1");
  EXPECT_EQ(intro->transform().Find("Avt_IS"), nullptr);
  engine::Transform* santa = intro->transform().Find(CharacterManager::kAvatarName);
  ASSERT_NE(santa, nullptr);
  EXPECT_EQ(introTimeline->GetGenericBinding("Boxer"), &santa->gameObject());

  engine::GameObject* outro = Room()->OutroCutscene();
  ASSERT_NE(outro, nullptr);
  outro->SetActive(true);
  Room()->UpdateCutscene();
  Run("frames 1");
  EXPECT_EQ(outro->transform().Find("Avt_CS"), nullptr);
  engine::Transform* outroSanta = outro->transform().Find(CharacterManager::kAvatarName);
  ASSERT_NE(outroSanta, nullptr);
  EXPECT_EQ(outro->GetComponent<engine::PlayableDirector>()->GetGenericBinding("Character"), &outroSanta->gameObject());
}

// After a room is mapped the frame-rate profile is worked out again 3 s later; a map change's load
// asks the tutorial nothing, and the caller hears of the end.
TEST_F(RoomSceneTest, AfterTheRoomIsMappedTheFrameRateProfileFollowsThreeSecondsLater) {
  auto& quality = driver_->engine().platform().quality;
  ASSERT_TRUE(driver_->engine().application().IsAndroid());
  quality.resolutionScalingFixedDPIFactor = 0.123f;
  bool finished = false;
  Room()->PostLoadRoomScene(false, [&finished](bool ok) { finished = ok; });
  EXPECT_TRUE(finished);
  Run("wait 2.9");
  EXPECT_FLOAT_EQ(quality.resolutionScalingFixedDPIFactor, 0.123f);
  Run("wait 0.2");
  EXPECT_NE(quality.resolutionScalingFixedDPIFactor, 0.123f);
}

}  // namespace
