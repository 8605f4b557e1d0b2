/*
 * Checks how the character and its cameras respond to events, levels, health and input. The
 * character tests map a room first, then drive one component and read the limb, camera position or
 * face value it settled on. Several also test the lookup tables behind these, where a missing key
 * gives a default record in some tables and null in others. The camera handler tests use a fixture
 * of their own, with only an engine and one camera, and feed touches or scroll through the
 * platform input. Input and state have to be set before the frames that read them are run.
 */
#include <gtest/gtest.h>

#include <set>

#include "character_fixture.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "room/animation_event_handler.h"
#include "room/camera_handler.h"
#include "room/character_anim_handler.h"
#include "room/character_face_handler.h"
#include "room/dolly_track_handler.h"
#include "room/head_menu.h"
#include "room/machine_config.h"
#include "room/main_punch_config.h"
#include "room/training_icon3d_position_config.h"

namespace {

class CharacterPresentationTest : public CharacterFixture {};

TEST_F(CharacterPresentationTest, AnimationEventsPlayTheHitEffectAtTheNamedLimb) {
  manager_->MapRoomCharacterScene(true);
  Frames(1);  // the limb handler finds its nodes when it starts
  auto* relay = Avatar()->GetComponent<AnimationEventHandler>();
  auto* limbs = Avatar()->GetComponent<CharacterAnimHandler>();
  ASSERT_TRUE(relay && limbs);
  // No event has arrived yet, so no limb is chosen.
  EXPECT_EQ(limbs->positionTransform(), nullptr);
  // The text is split at its dots and the third part names the limb, here RHand.
  relay->AlertObservers("Trainning.Finished.RHand");
  EXPECT_EQ(limbs->positionTransform(), limbs->R_Hand.Get());
  relay->AlertObservers("Punch.Target.Elbow");  // unknown limb: the last one stays
  EXPECT_EQ(limbs->positionTransform(), limbs->R_Hand.Get());
  relay->AlertObservers("Trainning.Finished");  // two parts: no effect change
  EXPECT_EQ(limbs->positionTransform(), limbs->R_Hand.Get());

  // From a clip the animator plays: the event reaches the relay on the avatar.
  auto clip = engine::AnimationClip::Create("Kick", 0.5f);
  clip->AddEvent(0.25f, "AlertObservers", "Punch.Target.LLeg");
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("Kick", clip);
  // Replaces the avatar's controller with one whose single state plays the test clip, so the event
  // is raised by playback and not by a direct call.
  Avatar()->GetComponent<engine::Animator>()->SetController(controller);
  // 30 frames are 0.5 s, well past the event at 0.25 s.
  Frames(30);
  EXPECT_EQ(limbs->positionTransform(), limbs->L_Leg.Get());
}

// The relay reads each clip event's text once: two events of one looping clip, raised in turn pass
// after pass, each keep playing at their own limb.
TEST_F(CharacterPresentationTest, EachEventOfALoopingClipKeepsItsOwnLimb) {
  manager_->MapRoomCharacterScene(true);
  Frames(1);
  auto* limbs = Avatar()->GetComponent<CharacterAnimHandler>();
  ASSERT_TRUE(limbs);
  // At 0.5 s the clip lasts 30 frames, the same as the 12 + 12 + 6 frames run per pass below, so
  // each pass starts at the clip's beginning.
  auto clip = engine::AnimationClip::Create("Combo", 0.5f, /*loop=*/true);
  clip->AddEvent(0.1f, "AlertObservers", "Punch.Target.RHand");
  clip->AddEvent(0.3f, "AlertObservers", "Punch.Target.LLeg");
  clip->AddEvent(0.4f, "Other", "Punch.Target.RHand");  // not an alert: no effect
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("Combo", clip);
  Avatar()->GetComponent<engine::Animator>()->SetController(controller);
  for (int pass = 0; pass < 3; ++pass) {
    Frames(12);  // 0.2 s: past the first event
    EXPECT_EQ(limbs->positionTransform(), limbs->R_Hand.Get()) << "pass " << pass;
    Frames(12);  // 0.4 s: past the second
    EXPECT_EQ(limbs->positionTransform(), limbs->L_Leg.Get()) << "pass " << pass;
    // The "Other" event at 0.4 s lies behind by now. Had it been taken for an alert, the limb
    // would have gone back to the right hand.
    Frames(6);   // the end of the pass
    EXPECT_EQ(limbs->positionTransform(), limbs->L_Leg.Get()) << "pass " << pass;
  }
}

TEST_F(CharacterPresentationTest, TrainingCameraSitsAtTheRecordOfTheLevelsTransformationPlusTheToolsAdjustment) {
  manager_->MapRoomCharacterScene(true);
  auto* path = manager_->focusingData.character->GetComponentInChildren<engine::CameraPath>(true);
  ASSERT_NE(path, nullptr);
  state_.CurrentEquipItem = "23-Kettlebell_4_1";  // one hand: no adjustment
  for (int level : {1, 4, 9, 10, 81, 100}) {
    SCOPED_TRACE(level);
    SetLevel(level);
    // Has to be called after each change of level or tool, as it reads both from the game state
    // and moves the camera path.
    manager_->UpdateMainCamPosition();
    const auto row = MainDatabase::GetLevelTransform("C1", 1, level);
    const auto* record = CameraTrainingConfig::GetCameraPosition(row->Transformation);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->transformKey, row->Transformation);  // a record of its own, not the fallback
    EXPECT_EQ(path->transform().localPosition(), record->position);
  }
  // The level is still 100 from the last pass of the loop, which is why the record for 100 is
  // looked up below.
  state_.CurrentEquipItem = "20-MeatLeg_2_2";
  manager_->UpdateMainCamPosition();
  const auto* record = CameraTrainingConfig::GetCameraPosition(MainDatabase::GetLevelTransform("C1", 1, 100)->Transformation);
  // This tool's adjustment is added to the level's record and shifts only the depth, by 0.5.
  const engine::Vec3 expected = record->position + engine::Vec3{0, 0, 0.5f};
  EXPECT_EQ(path->transform().localPosition(), expected);
}

TEST_F(CharacterPresentationTest, EveryLevelAndFormOfTheTablesHasItsSettingsRecords) {
  std::set<std::string> bodies;
  for (const auto& row : MainDatabase::GetAllLevels("C1")) {
    // Comparing the key matters because an unknown transformation yields the default record, not
    // null; a missing row would otherwise go unnoticed.
    ASSERT_EQ(CameraTrainingConfig::GetCameraPosition(row->Transformation)->transformKey, row->Transformation);
    // Parts count from zero, so "Transformation_2:Form_2:Body_2" gives "Body_2". The set keeps
    // each body once, however many levels share it.
    bodies.insert(row->TransformationPart(2));
  }
  for (const std::string& body : bodies) {
    EXPECT_EQ(MachineConfig::Get(Exercise::Mini_Punch, body)->form, body);
    EXPECT_EQ(MachineConfig::Get(Exercise::Mini_Hammer, body)->form, body);
  }
  // The tables differ on a miss. Machine settings and the tool adjustment return null, which
  // callers must handle, while the punch and training cameras fall back to their first form.
  EXPECT_EQ(MachineConfig::Get(Exercise::Boss, "Body_1"), nullptr);
  EXPECT_EQ(MainPunchConfig::GetCameraPosition(99)->name, "Punch_0");
  EXPECT_EQ(CameraTrainingConfig::GetCameraPosition("nope")->transformKey, ":Form_0:Body_0");
  EXPECT_EQ(CameraTrainingConfig_EquipmentAdjust::GetCameraPosition("nope"), nullptr);
  EXPECT_EQ(TrainingIcon3DPositionConfig::GetTrainingIcon3DData("23-Kettlebell_4_1")->name, "23-Kettlebell_4_1");
}

TEST_F(CharacterPresentationTest, FightFacesByHealthAndTheLobbyFaceWithoutTopBar) {
  manager_->MapRoomCharacterScene(true);
  auto* face = Avatar()->GetComponent<CharacterFaceHandler>();
  // Sets the two health bounds, about two thirds and one third, at which the face changes.
  face->Init(0.6667f, 0.3333f);
  auto material = face->faceRenderer->sharedMaterial();
  struct Case {
    float hp;
    int type;
    const char* texture;
  };
  // A bound belongs to the worse face: exactly 0.6667 is already type 1 and exactly 0.3333 is type
  // 2. Full health uses type 0 and no texture.
  for (const Case& c : {Case{1.0f, 0, ""}, Case{0.6667f, 1, "FaceMidHp"}, Case{0.5f, 1, "FaceMidHp"},
                        Case{0.3333f, 2, "FaceLowHp"}, Case{0.0f, 2, "FaceLowHp"}}) {
    SCOPED_TRACE(c.hp);
    face->SetFaceBehaviourBaseOnHp(c.hp);
    EXPECT_EQ(face->faceAnimator->GetInteger("FaceHpType"), c.type);
    auto texture = material->GetTexture(CharacterFaceHandler::kFaceTextureProperty);
    // A missing texture is turned into an empty name, so full health can be compared like the
    // other cases.
    EXPECT_EQ(texture ? texture->name : std::string(), c.texture);
  }
  // The last case left the low-health texture on the material, so the reset has something to
  // remove.
  face->ResetFace();
  EXPECT_EQ(material->GetTexture(CharacterFaceHandler::kFaceTextureProperty), nullptr);
}

TEST_F(CharacterPresentationTest, TheLobbyFaceFollowsTheBalanceAlertAndEachNewAvatar) {
  SetLevel(9);  // the level-up brings a new avatar
  manager_->MapRoomCharacterScene(true);
  auto* bar = engine::GameObject::Create("HeadMenu")->AddComponent<HeadMenu>();
  bar->m_powerAlert = engine::GameObject::Create("PowerAlert");
  enum class Change { None, NewForm, AnotherRoom };  // the first room stays alive, hidden
  struct Case {
    Change change;
    bool alert;
    float emotion;
  };
  // The cases build on each other in one run. The alert goes off again after the new form, which
  // shows that the replaced avatar's face is the one being updated.
  for (const Case& c : {Case{Change::None, true, CharacterFaceHandler::LOBBY_FACE_SAD},
                        Case{Change::None, false, CharacterFaceHandler::LOBBY_FACE_NORMAL},
                        Case{Change::NewForm, true, CharacterFaceHandler::LOBBY_FACE_SAD},
                        Case{Change::None, false, CharacterFaceHandler::LOBBY_FACE_NORMAL},
                        Case{Change::AnotherRoom, true, CharacterFaceHandler::LOBBY_FACE_SAD}}) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.change) << c.alert);
    const engine::GameObject* before = Avatar();
    if (c.change == Change::NewForm) {
      manager_->LevelUpTransformation();
      // Runs past the 3 s cutscene that level 9 starts, so the new avatar is settled before its
      // face is read.
      Seconds(3.1);
    } else if (c.change == Change::AnotherRoom) {
      training_->SetActive(false);
      training_ = engine::GameObject::Create("Training");
      character_scene::BuildTrainingCharacter(*training_);
      manager_->trainingArea = training_;
      // Without this the manager would still hold references to the character of the hidden first
      // room when the new one is mapped.
      manager_->focusingData = {};
      manager_->MapRoomCharacterScene(true);
    }
    if (c.change != Change::None) {
      // Guards the case itself: if the avatar had not changed, the face check below would only
      // test the old one again.
      ASSERT_NE(Avatar(), before);
    }
    // The alert object's active state is the input here. It must be set first, since UpdateMotion
    // turns it into the emotion value: shown is sad, hidden is normal.
    bar->m_powerAlert->SetActive(c.alert);
    manager_->UpdateMotion();
    EXPECT_EQ(Avatar()->GetComponent<CharacterFaceHandler>()->faceAnimator->GetFloat("Emotion"), c.emotion);
  }
}

TEST_F(CharacterPresentationTest, DollyTrackChoiceHidesTheOnesBeforeIt) {
  auto* go = engine::GameObject::Create("Cam");
  auto* dolly = go->AddComponent<DollyTrackHandler>();
  for (int i = 0; i < 3; ++i) dolly->dollyTracks.emplace_back(engine::GameObject::Create("T", go)->AddComponent<engine::CameraPath>());
  // Hidden beforehand to show that choosing track 1 switches off track 0 but does not touch the
  // tracks after it.
  dolly->dollyTracks[2]->gameObject().SetActive(false);
  EXPECT_EQ(dolly->ActiveDollyTrack(1), dolly->dollyTracks[1].Get());
  EXPECT_FALSE(dolly->dollyTracks[0]->gameObject().activeSelf());
  EXPECT_TRUE(dolly->dollyTracks[1]->gameObject().activeSelf());
  EXPECT_FALSE(dolly->dollyTracks[2]->gameObject().activeSelf());  // left as it was
  // Only three tracks exist, so index 7 falls back to track 0, and track 1 from the previous
  // choice is hidden.
  EXPECT_EQ(dolly->ActiveDollyTrack(7), dolly->dollyTracks[0].Get());
  EXPECT_FALSE(dolly->dollyTracks[1]->gameObject().activeSelf());
}

// A camera with its handler and no room. The view starts at 40 degrees, the base for the numbers
// in the tests, and one frame is run up front so that the handler is under way before input
// arrives.
class CameraHandlerTest : public ::testing::Test {
 protected:
  CameraHandlerTest() {
    auto* go = engine::GameObject::Create("Camera");
    camera = go->AddComponent<engine::Camera>();
    camera->fieldOfView = 40;
    handler = go->AddComponent<CameraHandler>();
    engine_.RunFrames(1);
  }
  engine::Input& input() { return engine_.platform().input; }
  engine::Engine engine_;
  engine::Camera* camera = nullptr;
  CameraHandler* handler = nullptr;
};

TEST_F(CameraHandlerTest, PinchZoomsFromItsSecondFrameAndDragsStopAtTheDepthBounds) {
  // The fingers start 200 apart, at x 100 and 300.
  input().touches = {{0, {100, 500}, {}, engine::TouchPhase::Began}, {1, {300, 500}, {}, engine::TouchPhase::Began}};
  engine_.RunFrames(1);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40);  // the first two-finger frame only records
  // Now they are 300 apart, at x 50 and 350. The gap grew by 100, and spreading narrows the view
  // by that amount times the touch speed.
  input().touches = {{0, {50, 500}, {}, engine::TouchPhase::Moved}, {1, {350, 500}, {}, engine::TouchPhase::Moved}};
  engine_.RunFrames(1);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40 - 100 * CameraHandler::ZoomSpeedTouch);
  // The gap jumps from 300 to 2000, far more than the range allows, so the view stops at its lower
  // limit of 30.
  input().touches = {{0, {0, 500}, {}, engine::TouchPhase::Moved}, {1, {2000, 500}, {}, engine::TouchPhase::Moved}};
  engine_.RunFrames(1);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 30);

  // One finger dragging far: each move runs 0.1 s and the depth stays inside [-10, 27].
  input().touches = {{0, {500, 0}, {}, engine::TouchPhase::Began}};
  engine_.RunFrames(1);
  for (int i = 1; i <= 40; ++i) {
    input().touches = {{0, {500, static_cast<float>(i * 400)}, {}, engine::TouchPhase::Moved}};
    // Eight frames are about 0.13 s, enough for the 0.1 s move to finish before the next drag
    // step.
    engine_.RunFrames(8);
  }
  // Lifts the finger where the last step left it, 40 * 400 = 16000, so the release adds no further
  // drag.
  input().touches = {{0, {500, 16000}, {}, engine::TouchPhase::Ended}};
  engine_.RunFrames(1);
  input().touches.clear();
  engine_.RunFrames(10);
  EXPECT_FLOAT_EQ(handler->transform().localPosition().z, 27);
}

TEST_F(CameraHandlerTest, MouseScrollNarrowsTheViewByHalfADegree) {
  // Switches the handler from touches to the mouse, so that the scroll value is used.
  handler->touchInput = false;
  input().mouse.scroll = 1;
  engine_.RunFrames(1);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 39.5f);
  // A full step would give 30.2 - 0.5 = 29.7, below the limit, so the view must end at exactly 30.
  camera->fieldOfView = 30.2f;
  input().mouse.scroll = 1;
  engine_.RunFrames(1);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 30);
}

}  // namespace
