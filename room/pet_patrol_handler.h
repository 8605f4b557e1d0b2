#pragma once
// The room's cat: walks between waypoints while the cat offer is owned or on trial, sleeps after
// a time up and about and wakes after a time asleep; without offer or trial it sleeps at a fixed
// waypoint. Waypoint indexes always stay inside the scene's list.
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "room/pet_anim_status.h"

class PetBehavior;

class PetPatrolHandler : public engine::Component {
 public:
  // ---- Set with the scene ----
  std::string petModel = "Prefabs/Pet/Cat";  // template path
  float moveDuration = 5;
  float rotateDuration = 0.7f;
  engine::Vec2 waitTime{5, 10};
  bool isNeedShowPetFakeShadow = true;
  engine::Ref<engine::GameObject> startPoint, lookAtPoint;
  std::vector<engine::Ref<engine::GameObject>> waitPoints;
  engine::Ref<engine::GameObject> mainCharBuffEffect, mainCharContinueEffect;

  // ---- State ----
  int nextWaitPoint = 0;
  int currentWaitPoint = -1;
  int defaultWaitPoint = 2;
  int firstDestinationIndex = 0;
  bool isSleeping = false;
  bool isCanSleep = false;
  bool isInitDone = false;
  bool isFinishIntroMovement = false;
  float countTime = 0;

  void InitPetModel();
  void ForceWakeUp();
  void SettingForDeactivatePet();
  void ForceSleepActionInDefault();
  void ForceSetPetEmotionReact(PetEmotionStatus emotion);
  void Sleep();

  engine::GameObject* PetGo() const { return _petGo.Get(); }
  ::PetBehavior* PetBehavior() const { return petBehavior.Get(); }
  bool IsSleeping() const { return isSleeping; }

  // The cat offer is bought or its trial runs (the room's IsPetPurchasedOrTrial rule).
  static bool IsPetPurchasedOrTrial();
  // The sleeping place: `defaultWaitPoint`, or the last waypoint when the scene has fewer.
  int DefaultWaitPoint() const;
  // A waypoint other than `current` when there are two or more; the only one otherwise.
  int GetRandomWaitPoint(int current) const;
  bool IsWalking() const { return walking_; }

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Move(int targetIndex, float wait, std::function<void()> finish);
  engine::Routine C_Move(int targetIndex, float wait, std::function<void()> finish);
  void StartWalk(int targetIndex);
  void OnWalkComplete(int targetIndex, const std::function<void()>& finish);
  void LookAtTarget(engine::Vec3 target);
  void StartBuffEffect();
  void PutAt(int index);
  bool HasPoint(int index) const;
  void StopWalk();

  engine::Ref<engine::GameObject> _petGo;
  engine::Ref<::PetBehavior> petBehavior;
  engine::RoutineId c_Move;
  bool walking_ = false;
  int walkSerial_ = 0;
};
