#pragma once
// On the cat model: its poses, faces, effects, and the main screen's icon that follows it.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/animator.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/tween.h"
#include "room/pet_anim_status.h"

namespace engine {
class Camera;
}

class PetBehavior : public engine::Component {
 public:
  engine::Ref<engine::Animator> mainAnim, emotionAnim;
  engine::Ref<engine::GameObject> sleepEffect, buffEffect, shadow, uiFollowingGO;
  // The main screen's cat icon, taken when the model starts.
  engine::Ref<engine::GameObject> catIcon;
  float screenHeightReference = 2280;
  float heightDeltaAwakeRef = 250, heightDeltaSleepRef = 210;
  float heightDeltaAwake = 250, heightDeltaSleep = 210;
  engine::Vec3 catOEIconBufferPosition{0, 250, 0};

  // Scales the icon offsets to the screen height (done when the model is created).
  void ComputeHeightDeltas(float screenHeight);

  void SetPetAnim(PetAnimStatus status);
  void Idle() { SetPetAnim(PetAnimStatus::Idle); }
  void Moving() { SetPetAnim(PetAnimStatus::Walk); }
  void ForceSleep() { SetPetAnim(PetAnimStatus::Sleep); }
  void PrepareToSleep();
  void EndMoving(PetEmotionStatus emotion);
  void SetPetEmotionAnim(PetEmotionStatus emotion, const std::function<void(bool)>& setFacialAct);
  void SetPetEmotionFacial(bool isRandomFacial, PetEmotionStatus emotion);
  void ForceSetPetEmotionFacial(const std::string& trigger);
  void ForceWakeUp();
  void ActiveShadow(bool on);
  void ActiveBuffEffect(bool on);
  ::PetAnimStatus PetAnimStatus() const { return _petAnimStatus; }
  // Where the screen icon is sent: the camera's screen point of uiFollowingGO plus
  // catOEIconBufferPosition. Kept while the followed point, the camera and the screen stand still.
  engine::Vec3 IconTarget(const engine::Camera& camera);

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void SetBool(const char* name, bool v);
  // LateUpdate's follow of the icon, shown: out of line, so that a frame without it costs little.
  void FollowIcon(engine::GameObject& icon);
  // IconTarget for uiFollowingGO's transform, read by the caller.
  engine::Vec3 IconTarget(const engine::Camera& camera, const engine::Transform& followed);
  // IconTarget's short way: whether the kept target holds for this camera and followed point.
  bool IconTargetHolds(const engine::Camera& camera, const engine::Transform& followed);
  engine::Vec3 WorkOutIconTarget(const engine::Camera& camera, const engine::Transform& followed);
  ::PetAnimStatus _petAnimStatus = ::PetAnimStatus::Idle;
  engine::TweenPtr follow_;  // the screen icon's follow move
  // What the kept icon target was worked out from. The camera's lens and screen are compared by
  // value, its pose by the generation it was read at and then by value; the followed point's chain
  // by that generation.
  struct IconTargetInputs {
    const engine::Camera* camera = nullptr;
    engine::Vec3 cameraPosition;
    engine::Quat cameraRotation;
    float fieldOfView = 0, orthographicSize = 0;
    bool orthographic = false;
    int pixelWidth = 0, pixelHeight = 0;
    const engine::Transform* followed = nullptr;
    engine::Vec3 offset;
  };
  IconTargetInputs iconTargetInputs_;
  std::uint64_t iconTargetAt_ = 0;  // transform generation it was worked out at; 0 none kept
  // The transform generation at which the kept target was last found to hold: while no transform
  // moves, only the inputs that are not transforms are compared.
  std::uint64_t iconHeldAt_ = 0;
  engine::Vec3 iconTarget_;
};
