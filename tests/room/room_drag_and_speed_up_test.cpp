// The tap zone's drag on the training camera's dolly, and the speed-up effects of a tap.
#include <gtest/gtest.h>

#include <sstream>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "room/character_manager.h"
#include "room/dolly_track_handler.h"
#include "room/game_room_manager.h"

namespace {

// Builds a small room by hand on a bare engine: a game manager, a room manager, a character with
// the node paths its effects hang on, and a virtual camera with two dolly tracks. The tests call
// OnDrag and UpdateIncomeSpeed on the room manager, then read the outcome from the camera's dolly
// or the character's effect list. state_ is declared before engine_, so it is destroyed after it
// and outlives the engine during teardown.
class RoomDragAndSpeedUpTest : public ::testing::Test {
 protected:
  RoomDragAndSpeedUpTest() {
    state_.Init("1.0.0");
    // Empty builders are enough, since the tests look at an effect's count, parent and active
    // flag, not at its contents.
    engine_.resources().RegisterTemplate("Prefabs/Effects/SpeedUp", [](engine::GameObject&) {});
    engine_.resources().RegisterTemplate("Prefabs/Effects/TrailSpeedUp", [](engine::GameObject&) {});
    engine::BuildScope build;
    gm_ = engine::GameObject::Create("gm")->AddComponent<GameManager>();
    room_ = engine::GameObject::Create("room")->AddComponent<GameRoomManager>();
    character_ = engine::GameObject::Create("characterManager")->AddComponent<CharacterManager>();
    engine::GameObject* body = engine::GameObject::Create("Character");
    // The paths are read from the character's own fields, so the nodes built here are the ones its
    // lookups ask for.
    for (const std::string* path : {&character_->m_CharacterSpine, &character_->m_CharacterWeaponL,
                                    &character_->m_CharacterWeaponR})
      Chain(body, *path);
    character_->focusingData.character = body;

    camObject_ = engine::GameObject::Create("CM CamTrainning");
    cam_ = camObject_->AddComponent<engine::VirtualCamera>();
    auto* tracks = camObject_->AddComponent<DollyTrackHandler>();
    for (int i = 0; i < 2; ++i)
      tracks->dollyTracks.emplace_back(
          engine::GameObject::Create("DollyTrack_" + std::to_string(i))->AddComponent<engine::CameraPath>());
    character_->focusingData.trainingCamera = cam_;
  }
  void SetUp() override {
    // The state must be in place before the first frame, so that what runs in that frame finds it.
    gm_->GameState = &state_;
    engine_.RunFrames(1);
  }
  // Creates the nodes of a "a/b/c" path under `root` (reusing existing ones).
  static void Chain(engine::GameObject* root, const std::string& path) {
    std::stringstream parts(path);
    std::string part;
    engine::GameObject* at = root;
    // For "a/b/c" the node found or made for "a" becomes the parent searched for "b", and so on.
    // An empty path yields no part and creates nothing.
    while (std::getline(parts, part, '/')) {
      engine::Transform* next = at->transform().Find(part);
      at = next ? &next->gameObject() : engine::GameObject::Create(part, at);
    }
  }
  const std::vector<engine::Ref<engine::GameObject>>& Fx() const { return character_->_fxsSpeedUp; }

  GameState state_;
  engine::Engine engine_;
  GameManager* gm_ = nullptr;
  GameRoomManager* room_ = nullptr;
  CharacterManager* character_ = nullptr;
  engine::GameObject* camObject_ = nullptr;
  engine::VirtualCamera* cam_ = nullptr;
};

TEST_F(RoomDragAndSpeedUpTest, ADragMovesTheDollyOnTheRotateTrackWithinItsEnds) {
  struct Step {
    float velocity;
    float position;
  } steps[] = {{0.3f, 0.3f}, {0.5f, 0.8f}, {0.5f, 1.0f}, {-0.4f, 0.6f}, {-2.0f, 0.0f}, {0.25f, 0.25f}};
  // The steps add up on one dolly, and clamping happens at each step: 0.8 + 0.5 stops at 1.0, so
  // the next -0.4 gives 0.6 and not 0.9.
  for (const Step& s : steps) {
    room_->OnDrag(s.velocity);
    EXPECT_FLOAT_EQ(cam_->dolly.pathPosition, s.position) << "after " << s.velocity;
  }
  auto* tracks = camObject_->GetComponent<DollyTrackHandler>();
  EXPECT_EQ(cam_->dolly.path(), tracks->dollyTracks[room_->CameraRotateTrack()].Get());
}

TEST_F(RoomDragAndSpeedUpTest, ADragOnAnInactiveTrainingCameraOrANonNumberMovesNothing) {
  room_->OnDrag(0.5f);
  camObject_->SetActive(false);
  // Had this drag counted, the position would be 0.7.
  room_->OnDrag(0.2f);
  EXPECT_FLOAT_EQ(cam_->dolly.pathPosition, 0.5f);
  camObject_->SetActive(true);
  // NaN compares false with both ends, so a plain clamp would let it through and later sums would
  // stay NaN.
  room_->OnDrag(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(cam_->dolly.pathPosition, 0.5f);
  character_->focusingData.trainingCamera = nullptr;
  room_->OnDrag(0.2f);
  EXPECT_EQ(room_->GetVirtualCamInfo(), nullptr);
}

TEST_F(RoomDragAndSpeedUpTest, TheSpeedUpEffectsAreMadeOnceOnTheSpineAndHandsThenShownAndHidden) {
  // An empty list and an unset first reference both count as not made yet.
  EXPECT_TRUE(Fx().empty() || !Fx().front());
  room_->UpdateIncomeSpeed(room_->TapIncomeDelta());
  ASSERT_EQ(Fx().size(), 3u);
  EXPECT_EQ(Fx()[0]->transform().parent(), character_->GetCharacterNodeTrans(character_->m_CharacterSpine));
  EXPECT_EQ(Fx()[1]->transform().parent(), character_->GetCharacterNodeTrans(character_->m_CharacterWeaponL));
  EXPECT_EQ(Fx()[2]->transform().parent(), character_->GetCharacterNodeTrans(character_->m_CharacterWeaponR));
  EXPECT_TRUE(room_->IsPlayingSpeedUpVFX());
  // Kept to tell by address whether the second tap reuses the effect.
  const engine::GameObject* first = Fx()[0].Get();

  room_->UpdateIncomeSpeed(0);
  EXPECT_FALSE(room_->IsPlayingSpeedUpVFX());
  for (const auto& fx : Fx()) EXPECT_FALSE(fx->activeSelf());

  room_->UpdateIncomeSpeed(room_->TapIncomeDelta());
  EXPECT_EQ(Fx()[0].Get(), first);  // shown again, not made again
  for (const auto& fx : Fx()) EXPECT_TRUE(fx->activeSelf());
  // Still three after two shows, so showing again must not register the effects a second time.
  EXPECT_EQ(character_->_FXs.at(GameRoomManager::kSpeedUpFx).size(), 3u);
}

TEST_F(RoomDragAndSpeedUpTest, WithoutEffectTemplatesATapShowsNothing) {
  room_->m_FXSpeedUp.clear();
  // No template is registered under this path, and the list must stay empty rather than hold null
  // entries.
  room_->m_FXTrailSpeedUp = "Prefabs/Effects/None";
  room_->UpdateIncomeSpeed(room_->TapIncomeDelta());
  EXPECT_TRUE(Fx().empty());
  EXPECT_FALSE(room_->IsPlayingSpeedUpVFX());
}

}  // namespace
