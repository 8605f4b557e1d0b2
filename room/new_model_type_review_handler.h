#pragma once
// The gold-membership look preview: three screens (training, hammer machine, battle), paged
// with wrap-around; created once per run and kept hidden between uses.
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/ref.h"
#include "engine/routine.h"

class NewModelTypeReviewHandler : public engine::Component {
 public:
  static constexpr int MAX_SCREEN_COUNT = 3;
  static constexpr const char* TITLE_PATTERN = "Preview";

  engine::Ref<engine::GameObject> reviewTrainingCam, reviewHammerCam, reviewBattlePassCam;
  engine::Ref<engine::GameObject> beachMap, battleAreaMap;
  engine::Ref<engine::GameObject> reviewMainChar_training;
  engine::Ref<engine::Animator> mainCharAnim_Training;
  engine::Ref<engine::GameObject> mainCharWeaponL, mainCharWeaponR;
  engine::Ref<engine::GameObject> reviewMainChar_hammer;
  engine::Ref<engine::Animator> mainCharAnim_hammer;
  engine::Ref<engine::GameObject> hammerMachineGO, hammerMachineVFX;
  float delayTimeForAutoHammerAtkAction = 2;
  engine::Ref<engine::GameObject> reviewMainChar_BattlePass;
  engine::Ref<engine::Animator> mainCharAnim_BattlePass;
  engine::Ref<engine::GameObject> reviewBossChar;
  engine::Ref<engine::Animator> bossCharAnim;

  void ActiveReviewState(int index);
  void IncreaseReviewState();
  void DecreaseReviewState();
  // From the room's animation-event routing: "Punch"/"Target" on the hammer screen shows the effect.
  void AlertObservers(const std::string& key, const std::string& value);
  void ActiveHammerPunchVFX(bool isActive);

  int CurrentIndex() const { return currentIndexSelecting; }
  // "Preview 2/3" for index 1.
  static std::string Title(int index);
  const std::vector<engine::Ref<engine::GameObject>>& Accessories() const { return _accessories; }

 private:
  void ClearTools();
  engine::Routine C_HammerLoop();
  int currentIndexSelecting = 0;
  engine::RoutineId hammer_;
  std::vector<engine::Ref<engine::GameObject>> _accessories;
};
