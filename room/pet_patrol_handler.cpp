/*
 * Runs the cat as a chain of walks. InitPetModel spawns it and starts the first walk through Move;
 * C_Move waits and then launches a path tween, and OnWalkComplete either puts the cat to sleep or
 * picks the next waypoint and calls Move again. Update keeps the clock: it sets isCanSleep, which
 * the end of a walk acts on, and later wakes the cat. walkSerial_ guards the delayed steps:
 * StopWalk raises it, so a step holding an older number does nothing.
 */
#include "room/pet_patrol_handler.h"

#include <cmath>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/timer.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "room/pet_behavior.h"
#include "ui/main_menu.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}
// Zero without a menu. OnWalkComplete asks TrialRunning first, so this zero is not taken for a
// trial about to end.
float TrialSecondsLeft() {
  const MainMenu* menu = MainMenu::Instance();
  return menu ? menu->GetCatOfferTrialTimeRemain() : 0.0f;
}
bool TrialRunning() {
  const MainMenu* menu = MainMenu::Instance();
  return menu && menu->isUsingCatOfferTrial;
}
}  // namespace

bool PetPatrolHandler::IsPetPurchasedOrTrial() {
  const GameManager* game = GameManager::Instance();
  const bool bought = game && game->GameState && game->GameState->CatOfferPurchased();
  return bought || TrialRunning();
}

// The negative test must precede the cast to size_t, which would turn -1 into a huge index. An
// empty reference in the list counts as no point.
bool PetPatrolHandler::HasPoint(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < waitPoints.size() && waitPoints[static_cast<std::size_t>(index)];
}

// With the default of 2 and only two waypoints this gives 1. An empty list gives 0, which HasPoint
// then refuses.
int PetPatrolHandler::DefaultWaitPoint() const {
  const int n = static_cast<int>(waitPoints.size());
  if (n == 0) return 0;
  return defaultWaitPoint < n ? defaultWaitPoint : n - 1;
}

// Draws from one value fewer and shifts past `current`, so no redraw is needed. With n = 4 and
// current = 1 the draws 0, 1, 2 become 0, 2, 3. A `current` outside the list, such as the initial
// -1, excludes nothing.
int PetPatrolHandler::GetRandomWaitPoint(int current) const {
  const int n = static_cast<int>(waitPoints.size());
  if (n < 2) return 0;
  if (current < 0 || current >= n) return engine::Engine::Current().random().Range(0, n);
  const int draw = engine::Engine::Current().random().Range(0, n - 1);
  return draw >= current ? draw + 1 : draw;
}

void PetPatrolHandler::Start() {
  Show(mainCharBuffEffect, false);
  Show(mainCharContinueEffect, false);
}

void PetPatrolHandler::PutAt(int index) {
  if (_petGo && HasPoint(index)) _petGo->transform().SetPosition(waitPoints[static_cast<std::size_t>(index)]->transform().position());
}

// Must succeed before the rest works: on an early return isInitDone stays false, and Update,
// OnEnable and OnDisable then do nothing.
void PetPatrolHandler::InitPetModel() {
  auto& resources = engine::Engine::Current().resources();
  if (!resources.HasTemplate(petModel)) {
    engine::Log::Warning("[Pet] No cat template '{}'", petModel);
    return;
  }
  if (waitPoints.empty()) engine::Log::Warning("[Pet] The room has no waypoints; the cat stays where it starts");
  engine::GameObject* cat = resources.Instantiate(petModel, &gameObject());
  if (!cat) return;
  // Kept inactive until position, shadow and sleep flags are set, then shown just before the first
  // walk.
  cat->SetActive(false);
  if (startPoint) cat->transform().SetPosition(startPoint->transform().position());
  cat->transform().SetRotation(engine::Quat::Identity());
  _petGo = cat;
  petBehavior = cat->GetComponentInChildren<::PetBehavior>(true);
  if (petBehavior) petBehavior->ComputeHeightDeltas(static_cast<float>(engine::Engine::Current().platform().screen.height));

  countTime = 0;
  nextWaitPoint = 0;
  isSleeping = isCanSleep = isFinishIntroMovement = false;
  firstDestinationIndex = 0;
  if (IsPetPurchasedOrTrial()) {
    StartBuffEffect();
  } else {
    // With isCanSleep already set, the first arrival ends in Sleep, so the cat walks once to its
    // sleeping place and stays there.
    isCanSleep = true;
    nextWaitPoint = firstDestinationIndex = DefaultWaitPoint();
  }
  if (isNeedShowPetFakeShadow && petBehavior) petBehavior->ActiveShadow(true);
  isInitDone = true;
  cat->SetActive(true);
  Move(firstDestinationIndex, 0, [this] { isFinishIntroMovement = true; });
}

// Cancels a walk at whichever stage it is: the waiting routine, the delayed tween start or the
// running tween.
void PetPatrolHandler::StopWalk() {
  if (c_Move.Valid()) StopRoutine(c_Move);
  c_Move = {};
  ++walkSerial_;  // drops a pending tween start
  walking_ = false;
  // The path and the turn tweens both have the cat as their target, so this ends both.
  if (_petGo) engine::Tweens::Kill(_petGo.Get());
}

// Replaces any walk in progress, whose `finish` is then not called. A missing waypoint leaves the
// cat standing, also without calling `finish`.
void PetPatrolHandler::Move(int targetIndex, float wait, std::function<void()> finish) {
  StopWalk();
  if (!HasPoint(targetIndex)) return;
  c_Move = StartRoutine(C_Move(targetIndex, wait, std::move(finish)));
}

engine::Routine PetPatrolHandler::C_Move(int targetIndex, float wait, std::function<void()> finish) {
  if (wait > 0) co_await engine::WaitSeconds{wait};
  // Sleep does not stop a waiting routine, so the state is checked once the wait is over.
  if (isSleeping || !_petGo || !petBehavior) co_return;
  petBehavior->Idle();
  // Read after the wait, so that it matches until the next StopWalk. walking_ is set now, so
  // IsWalking is already true during the second of idling before the cat moves.
  const int serial = walkSerial_;
  walking_ = true;
  Timer::DelayedCall(1, [this, serial, targetIndex, finish] {
    if (serial != walkSerial_ || !_petGo || !HasPoint(targetIndex)) return;
    const engine::Vec3 end = waitPoints[static_cast<std::size_t>(targetIndex)]->transform().position();
    engine::DOPath(_petGo->transform(), {end}, moveDuration, engine::PathType::CatmullRom, 10)
        ->SetEase(engine::Ease::Linear)
        .SetTarget(_petGo.Get())
        .SetLink(this)
        .OnStart([this, end] {
          if (petBehavior) petBehavior->Moving();
          LookAtTarget(end);
        })
        .OnComplete([this, targetIndex, finish] { OnWalkComplete(targetIndex, finish); });
  }, this);
}

// Decides what follows a walk: sleep, a last trip to the sleeping place, or another random
// waypoint. currentWaitPoint changes here, on arrival, not when the walk starts.
void PetPatrolHandler::OnWalkComplete(int targetIndex, const std::function<void()>& finish) {
  walking_ = false;
  currentWaitPoint = targetIndex;
  if (lookAtPoint) LookAtTarget(lookAtPoint->transform().position());
  // A hidden cat ends the chain here: no next walk, and `finish` is not called. OnEnable starts
  // walking again.
  if (!gameObject().activeInHierarchy() || !_petGo || !_petGo->activeInHierarchy()) return;
  if (isCanSleep) {
    Sleep();
  } else {
    if (petBehavior) petBehavior->EndMoving(PetEmotionStatus::Normal);
    // In the last 15 seconds of a trial the next walk leads to the sleeping place, and isCanSleep
    // turns that arrival into Sleep. If the cat already stands there, it sleeps at once.
    if (TrialRunning() && TrialSecondsLeft() < 15) {
      isCanSleep = true;
      nextWaitPoint = firstDestinationIndex = DefaultWaitPoint();
      if (currentWaitPoint == DefaultWaitPoint()) {
        ForceSleepActionInDefault();
        if (finish) finish();
        return;
      }
    } else {
      nextWaitPoint = GetRandomWaitPoint(targetIndex);
    }
    auto& random = engine::Engine::Current().random();
    // The bounds are cut to integers, so the pause is in whole seconds.
    const float pause = static_cast<float>(random.Range(static_cast<int>(waitTime.x), static_cast<int>(waitTime.y)));
    // The next walk replaces this one's routine; keep `finish` for the end of this walk.
    const int next = nextWaitPoint;
    // If another Move or StopWalk comes before the frame ends, the number differs and this
    // follow-up walk is dropped.
    const int serial = walkSerial_;
    Timer::AtEndOfFrame([this, next, pause, serial] {
      if (serial == walkSerial_ && !isSleeping) Move(next, pause, nullptr);
    }, this);
  }
  if (finish) finish();
}

// Turns the cat about the vertical axis only, since the height difference is removed: an offset of
// (3, 5, 4) becomes (3, 0, 4). A target straight above, below or at the cat gives no direction and
// is ignored.
void PetPatrolHandler::LookAtTarget(engine::Vec3 target) {
  if (!_petGo) return;
  engine::Transform& t = _petGo->transform();
  engine::Vec3 forward = target - t.position();
  forward.y = 0;
  if (forward.Length() < 1e-5f) return;
  const engine::Quat look = engine::LookRotation(forward);
  const engine::Quat from = t.rotation();
  const engine::Quat to{from.x, look.y, from.z, look.w};
  engine::Transform* tp = &t;
  engine::Tweens::To<float>([] { return 0.0f; },
                            [tp, from, to](float k) {
                              engine::Quat q{from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k,
                                             from.z + (to.z - from.z) * k, from.w + (to.w - from.w) * k};
                              // Blending the four components separately does not keep unit length,
                              // so each step is normalised before use.
                              const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
                              if (len > 0) q = {q.x / len, q.y / len, q.z / len, q.w / len};
                              tp->SetRotation(q);
                            },
                            1.0f, rotateDuration)
      ->SetEase(engine::Ease::Linear)
      .SetTarget(_petGo.Get());
}

void PetPatrolHandler::Sleep() {
  isSleeping = true;
  if (petBehavior) {
    petBehavior->SetPetAnim(PetAnimStatus::Idle);
    petBehavior->SetPetAnim(PetAnimStatus::Lie);
    petBehavior->SetPetAnim(PetAnimStatus::Sleep);
  }
  Show(mainCharContinueEffect, false);
}

// isSleeping must be cleared before Move, because C_Move gives up on a sleeping cat. Clearing
// isCanSleep keeps the next arrival from ending in sleep again.
void PetPatrolHandler::ForceWakeUp() {
  isSleeping = false;
  isCanSleep = false;
  countTime = 0;
  if (petBehavior) petBehavior->ForceWakeUp();
  StopWalk();
  Move(GetRandomWaitPoint(currentWaitPoint), 0, nullptr);
  StartBuffEffect();
}

// Places the cat at the sleeping point without a walk. If that waypoint is missing, it sleeps
// where it is and currentWaitPoint keeps its value.
void PetPatrolHandler::ForceSleepActionInDefault() {
  const int sleepAt = DefaultWaitPoint();
  PutAt(sleepAt);
  currentWaitPoint = HasPoint(sleepAt) ? sleepAt : currentWaitPoint;
  if (lookAtPoint) LookAtTarget(lookAtPoint->transform().position());
  isCanSleep = true;
  nextWaitPoint = firstDestinationIndex = sleepAt;
  Sleep();
}

// Only sets flags: a walk under way or waiting still runs, and its arrival ends in Sleep at that
// walk's own target.
void PetPatrolHandler::SettingForDeactivatePet() {
  isCanSleep = true;
  nextWaitPoint = firstDestinationIndex = DefaultWaitPoint();
}

// Needs both effects, otherwise not even the cat's own effect starts. After 1.5 seconds the buff
// effect gives way to the continuing one.
void PetPatrolHandler::StartBuffEffect() {
  if (!mainCharBuffEffect || !mainCharContinueEffect) return;
  if (petBehavior) petBehavior->ActiveBuffEffect(true);
  Show(mainCharBuffEffect, true);
  Timer::DelayedCall(1.5f, [this] {
    if (petBehavior) petBehavior->ActiveBuffEffect(false);
    Show(mainCharBuffEffect, false);
    Show(mainCharContinueEffect, true);
  }, this);
}

// Ignored during the intro walk and in sleep. A walking cat changes only its face, so the walk
// animation goes on; otherwise the emotion animation plays and its callback sets the face.
void PetPatrolHandler::ForceSetPetEmotionReact(PetEmotionStatus emotion) {
  if (!_petGo || !_petGo->activeInHierarchy() || !isFinishIntroMovement || isSleeping || !petBehavior) return;
  if (petBehavior->PetAnimStatus() == PetAnimStatus::Walk)
    petBehavior->SetPetEmotionFacial(true, emotion);
  else
    petBehavior->SetPetEmotionAnim(emotion, [this, emotion](bool r) { petBehavior->SetPetEmotionFacial(r, emotion); });
}

// countTime serves both phases, so it is reset between them. With the fallback values, after 30
// seconds awake isCanSleep is set; the cat finishes its walk, during which nothing is counted,
// then sleeps 20 seconds. Without offer or trial the early return leaves it asleep.
void PetPatrolHandler::Update() {
  if (!isInitDone || !IsPetPurchasedOrTrial()) return;
  const float dt = engine::Time::deltaTime();
  if (!isSleeping && !isCanSleep) {
    countTime += dt;
    const GameAdsManager* ads = GameAdsManager::Instance();
    if (countTime >= (ads ? ads->catActivityTimeSecond : 30.0f)) {
      isCanSleep = true;
      countTime = 0;
    }
  } else if (isSleeping && isCanSleep) {
    countTime += dt;
    const GameAdsManager* ads = GameAdsManager::Instance();
    if (countTime >= (ads ? ads->catSleepTimeSecond : 20.0f)) ForceWakeUp();
  }
}

void PetPatrolHandler::OnEnable() {
  if (!isInitDone || !_petGo) return;
  _petGo->SetActive(true);
  // -1 means no walk has finished yet, so there is no waypoint to return to.
  if (!isSleeping && currentWaitPoint != -1) PutAt(currentWaitPoint);
  if (IsPetPurchasedOrTrial()) {
    if (isSleeping) {
      if (petBehavior) petBehavior->SetPetAnim(PetAnimStatus::Sleep);
      return;
    }
    // After the intro the cat jumps to the waypoint it was due at next and walks on from there.
    if (isFinishIntroMovement) {
      PutAt(nextWaitPoint);
      nextWaitPoint = GetRandomWaitPoint(currentWaitPoint);
      Move(nextWaitPoint, 0, nullptr);
    } else {
      // OnDisable dropped the interrupted intro walk with its callback, so a new one must carry
      // it, or emotions would stay blocked.
      Move(GetRandomWaitPoint(currentWaitPoint), 0, [this] { isFinishIntroMovement = true; });
    }
    StartBuffEffect();
  } else {
    ForceSleepActionInDefault();
    isFinishIntroMovement = true;
  }
}

// The sleep flags and countTime are kept, so OnEnable can resume a sleeping cat as it was.
void PetPatrolHandler::OnDisable() {
  if (!isInitDone || !_petGo) return;
  StopWalk();
  _petGo->SetActive(false);
  if (petBehavior) petBehavior->ActiveBuffEffect(false);
  Show(mainCharContinueEffect, false);
}
