/*
 * Drives the cat's body and face animators, switches its effects and makes a screen icon trail a
 * point on the model. SetPetAnim turns a status into animator flags, and the emotion methods draw
 * a random pose and then a face to go with it. Start takes the icon from CatHUD, and LateUpdate
 * follows it while it is active. The follow asks IconTarget, which keeps its last result until an
 * input may have changed. Poses feed into that result through catOEIconBufferPosition, whose
 * height is set separately for sleep.
 */
#include "room/pet_behavior.h"

#include "core/timer.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/tween.h"
#include "room/cat_hud.h"

namespace {
int Draw(int upperExclusive) { return engine::Engine::Current().random().Range(0, upperExclusive); }
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}
}  // namespace

void PetBehavior::ComputeHeightDeltas(float screenHeight) {
  // With the reference at 2280, a screen 1140 high gives 0.5, so offsets of 250 and 210 become 125
  // and 105. A reference of zero or less leaves them unscaled.
  const float scale = screenHeightReference > 0 ? screenHeight / screenHeightReference : 1.0f;
  heightDeltaAwake = heightDeltaAwakeRef * scale;
  heightDeltaSleep = heightDeltaSleepRef * scale;
  catOEIconBufferPosition = {0, heightDeltaAwake, 0};
}

void PetBehavior::Start() {
  if (CatHUD* hud = CatHUD::Instance())
    if (hud->offlineEarningIcon) catIcon = &hud->offlineEarningIcon->gameObject();
  SetPetAnim(::PetAnimStatus::Idle);
}

void PetBehavior::SetBool(const char* name, bool v) {
  if (mainAnim) mainAnim->SetBool(name, v);
}

void PetBehavior::SetPetAnim(::PetAnimStatus status) {
  // Set for every pose, so that leaving sleep restores the awake height. The Sleep case overrides
  // it.
  catOEIconBufferPosition = {0, heightDeltaAwake, 0};
  switch (status) {
    case ::PetAnimStatus::Walk:
      SetBool("IsSit", false), SetBool("IsLie", false), SetBool("IsSleep", false), SetBool("IsMove", true);
      break;
    // Sit, Lie and Lick do not touch IsMove, so a walking cat has to be stopped first, as
    // EndMoving does.
    case ::PetAnimStatus::Sit:
      SetBool("IsSit", true), SetBool("IsLie", false), SetBool("IsSleep", false);
      if (mainAnim) mainAnim->SetFloat("LickBlend", 0);
      break;
    case ::PetAnimStatus::Lie:
      SetBool("IsSit", false), SetBool("IsLie", true), SetBool("IsSleep", false);
      break;
    // Lick is the sitting pose with LickBlend at 1, which is why Sit sets the blend back to 0.
    case ::PetAnimStatus::Lick:
      SetBool("IsSit", true), SetBool("IsLie", false), SetBool("IsSleep", false);
      if (mainAnim) mainAnim->SetFloat("LickBlend", 1);
      break;
    case ::PetAnimStatus::Sleep:
      // The sit and lie flags stay as they were, so the cat falls asleep from the pose it is in.
      // The eyes close and the effect appears one second later.
      SetBool("IsSleep", true);
      catOEIconBufferPosition = {0, heightDeltaSleep, 0};
      Timer::DelayedCall(1, [this] {
        ForceSetPetEmotionFacial("to2EyesClose");
        Show(sleepEffect, true);
      }, this);
      // Leaving here also skips the hiding of the sleep effect below. After PrepareToSleep,
      // PetAnimStatus() therefore goes on giving Lie while the cat sleeps.
      return;  // the stored status stays
    default:
      SetBool("IsSit", false), SetBool("IsLie", false), SetBool("IsSleep", false), SetBool("IsMove", false);
      ForceSetPetEmotionFacial("toIdle");
      // An unknown status is treated and stored as Idle.
      status = ::PetAnimStatus::Idle;
      break;
  }
  Show(sleepEffect, false);
  _petAnimStatus = status;
}

void PetBehavior::PrepareToSleep() {
  // Idle comes first because it clears IsMove and resets the face, which Lie does not do.
  SetPetAnim(::PetAnimStatus::Idle);
  SetPetAnim(::PetAnimStatus::Lie);
}

void PetBehavior::EndMoving(PetEmotionStatus emotion) {
  SetBool("IsMove", false);
  _petAnimStatus = ::PetAnimStatus::Idle;
  SetPetEmotionAnim(emotion, [this, emotion](bool random) { SetPetEmotionFacial(random, emotion); });
}

void PetBehavior::SetPetEmotionAnim(PetEmotionStatus emotion, const std::function<void(bool)>& setFacialAct) {
  bool randomFace = true;
  switch (emotion) {
    case PetEmotionStatus::Sad: {
      const int d = Draw(3);
      SetPetAnim(d == 0 ? ::PetAnimStatus::Sit : d == 1 ? ::PetAnimStatus::Lie : ::PetAnimStatus::Idle);
      break;
    }
    case PetEmotionStatus::Happy:
      SetPetAnim(Draw(2) == 0 ? ::PetAnimStatus::Sit : ::PetAnimStatus::Idle);
      break;
    default: {
      // 0 sits, 1 lies, 2 licks and 3 idles. Licking brings its own face, so the random one is
      // turned off.
      const int d = Draw(4);
      if (d == 2) {
        SetPetAnim(::PetAnimStatus::Lick);
        ForceSetPetEmotionFacial("toMischief");
        randomFace = false;
      } else {
        SetPetAnim(d == 0 ? ::PetAnimStatus::Sit : d == 1 ? ::PetAnimStatus::Lie : ::PetAnimStatus::Idle);
      }
      break;
    }
  }
  // The face comes after the pose, because the Idle pose itself triggers "toIdle".
  if (setFacialAct) setFacialAct(randomFace);
}

void PetBehavior::SetPetEmotionFacial(bool isRandomFacial, PetEmotionStatus emotion) {
  if (!isRandomFacial) return;
  static const char* const kSad[] = {"toSad", "toMischief"};
  static const char* const kHappy[] = {"toAmaze", "toEvil", "toLaugh"};
  // The null entry is a real outcome: one draw in five leaves the face as it is. The numbers
  // passed to Draw below must match the lengths of these arrays.
  static const char* const kNormal[] = {"toSatisfy", "toSad", "toMischief", "toLaugh", nullptr};
  const char* trigger = nullptr;
  switch (emotion) {
    case PetEmotionStatus::Sad: trigger = kSad[Draw(2)]; break;
    case PetEmotionStatus::Happy: trigger = kHappy[Draw(3)]; break;
    default: trigger = kNormal[Draw(5)]; break;
  }
  if (trigger) ForceSetPetEmotionFacial(trigger);
}

void PetBehavior::ForceSetPetEmotionFacial(const std::string& trigger) {
  if (emotionAnim) emotionAnim->SetTrigger(trigger);
}

void PetBehavior::ForceWakeUp() {
  SetBool("IsLie", false);
  SetBool("IsSleep", false);
  ForceSetPetEmotionFacial("toIdle");
  Show(sleepEffect, false);
}

void PetBehavior::ActiveShadow(bool on) { Show(shadow, on); }
void PetBehavior::ActiveBuffEffect(bool on) { Show(buffEffect, on); }

[[gnu::always_inline]] inline bool PetBehavior::IconTargetHolds(const engine::Camera& camera,
                                                                const engine::Transform& followed) {
  const IconTargetInputs& kept = iconTargetInputs_;
  // The camera's pixel size is the platform's screen (Camera::pixelWidth), read here without two calls.
  const engine::Screen& screen = engine::Engine::Current().platform().screen;
  // Generation 0 means that no target is kept yet. These inputs are not transforms, so the
  // generation tests below would miss a change in them, and they are compared on each call.
  if (iconTargetAt_ == 0 || &camera != kept.camera || &followed != kept.followed ||
      !engine::SameBits(camera.fieldOfView, kept.fieldOfView) ||
      !engine::SameBits(camera.orthographicSize, kept.orthographicSize) || camera.orthographic != kept.orthographic ||
      screen.width != kept.pixelWidth || screen.height != kept.pixelHeight ||
      !engine::SameBits(catOEIconBufferPosition, kept.offset))
    return false;
  // Found to hold at iconHeldAt_, and no transform moved since.
  const std::uint64_t now = engine::TransformGeneration();
  if (now == iconHeldAt_) return true;
  if (!followed.StillSince(iconTargetAt_)) return false;  // its world pose is not the one read then
  // The eye's pose: the one read then while its chain has not moved, else compared as read.
  const engine::Transform& eye = camera.transform();
  // A move somewhere in the camera's chain need not change its world pose, so the pose is compared
  // before the target is given up. Both StillSince tests use the generation of the calculation,
  // since the kept values date from then.
  if (!eye.StillSince(iconTargetAt_) &&
      !(engine::SameBits(eye.position(), kept.cameraPosition) && engine::SameBits(eye.rotation(), kept.cameraRotation)))
    return false;
  // Say the target was worked out at generation 40 and an unrelated object moves it to 43. The
  // full test passes once and stores 43, and the next call at 43 returns early, while
  // iconTargetAt_ stays 40.
  iconHeldAt_ = now;
  return true;
}

// Out of line: LateUpdate inlines only the short way.
[[gnu::noinline]] engine::Vec3 PetBehavior::WorkOutIconTarget(const engine::Camera& camera,
                                                              const engine::Transform& followed) {
  const engine::Transform& eye = camera.transform();
  iconTarget_ = camera.WorldToScreenPoint(followed.position()) + catOEIconBufferPosition;
  // The values are matched by position, so their order must follow the fields of IconTargetInputs.
  iconTargetInputs_ = {&camera, eye.position(), eye.rotation(), camera.fieldOfView, camera.orthographicSize,
                       camera.orthographic, camera.pixelWidth(), camera.pixelHeight(), &followed,
                       catOEIconBufferPosition};
  // Both marks start equal, so the next check can return early if no transform moves in between.
  iconTargetAt_ = iconHeldAt_ = engine::TransformGeneration();
  return iconTarget_;
}

// Inlined into the follow, which asks it every frame.
[[gnu::always_inline]] inline engine::Vec3 PetBehavior::IconTarget(const engine::Camera& camera,
                                                                   const engine::Transform& followed) {
  return IconTargetHolds(camera, followed) ? iconTarget_ : WorkOutIconTarget(camera, followed);
}

engine::Vec3 PetBehavior::IconTarget(const engine::Camera& camera) {
  // This overload needs uiFollowingGO to be set, while FollowIcon tests it before using the other
  // one.
  return IconTarget(camera, uiFollowingGO->transform());
}

void PetBehavior::LateUpdate() {
  engine::GameObject* const icon = catIcon.Get();
  if (icon && icon->activeInHierarchy()) FollowIcon(*icon);
}

// Each handle is read once: nothing here destroys an object.
[[gnu::noinline]] void PetBehavior::FollowIcon(engine::GameObject& icon) {
  engine::GameObject* const point = uiFollowingGO.Get();
  if (!point) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  // The move below uses x and y and sends the icon to z 0. It takes 0.2 seconds and restarts on
  // each call, so the icon trails the point instead of jumping to it.
  const engine::Vec3 target = IconTarget(*camera, point->transform());
  // Killed and started again each frame; the move is kept and restarted in place.
  engine::DOMoveAgain(follow_, icon.transform(), {target.x, target.y, 0}, 0.2f);
}
