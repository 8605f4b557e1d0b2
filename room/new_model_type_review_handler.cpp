/*
 * Runs a three-screen preview in which one index decides what is visible, which animators run and
 * which tools are held. Paging goes through ActiveReviewState, which first undoes the previous
 * screen's loop and tools and then sets up the new one. On the hammer screen a routine keeps
 * triggering the attack, and the animation event coming back through AlertObservers shows the hit
 * effect until the next round hides it.
 */
#include "room/new_model_type_review_handler.h"

#include <fmt/format.h>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "engine/engine.h"
#include "room/character_manager.h"
#include "room/character_training.h"
#include "ui/menu_manager.h"

namespace {
// Leaves an object alone when its own flag already has the wanted value.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}
}  // namespace

std::string NewModelTypeReviewHandler::Title(int index) {
  return fmt::format("{} {}/{}", TITLE_PATTERN, index + 1, MAX_SCREEN_COUNT);
}

void NewModelTypeReviewHandler::ClearTools() {
  if (mainCharAnim_Training) mainCharAnim_Training->SetFloat("Exercise", 0);
  for (auto& tool : _accessories)
    if (tool) engine::Destroy(tool.Get());
  // Emptied so that the next clearing does not go over tools already destroyed.
  _accessories.clear();
}

void NewModelTypeReviewHandler::ActiveReviewState(int index) {
  currentIndexSelecting = index;
  if (MenuManager* hub = MenuManager::Instance()) hub->UpdateSkinModelTitle(Title(index));
  // Stopped before any new screen is set up, otherwise opening the hammer screen twice would leave
  // two loops triggering attacks.
  if (hammer_.Valid()) StopRoutine(hammer_);
  hammer_ = {};
  ClearTools();

  Show(reviewMainChar_training, index == 0);
  Show(reviewTrainingCam, index == 0);
  Show(reviewMainChar_hammer, index == 1);
  Show(hammerMachineGO, index == 1);
  Show(reviewHammerCam, index == 1);
  Show(reviewMainChar_BattlePass, index == 2);
  Show(reviewBossChar, index == 2);
  Show(battleAreaMap, index == 2);
  Show(reviewBattlePassCam, index == 2);
  // The training and hammer screens share this map, so paging between them leaves it on.
  Show(beachMap, index == 0 || index == 1);
  Show(hammerMachineVFX, false);

  if (index == 0) {
    const GameManager* game = GameManager::Instance();
    const CharacterManager* character = CharacterManager::Instance();
    if (game && game->GameState && character) {
      const std::string path = character->GetAccessoryTemplate(game->GameState->CurrentEquipItem);
      CharacterManager::ToolSpec spec;
      // Without a template or a readable tool name the hands stay empty, and the training
      // animation below still starts, with Exercise left at the 0 from ClearTools.
      if (!path.empty() && CharacterManager::ParseToolName(CharacterTraining::TemplateObjectName(path), spec)) {
        auto& resources = engine::Engine::Current().resources();
        auto put = [&](const engine::Ref<engine::GameObject>& hand) {
          if (hand)
            if (engine::GameObject* tool = resources.Instantiate(path, hand.Get())) _accessories.emplace_back(tool);
        };
        // Two hands means one copy of the tool in each, one hand means the right. Any other count
        // adds no tool but still sets the exercise.
        if (spec.hands == 2) {
          put(mainCharWeaponR);
          put(mainCharWeaponL);
        } else if (spec.hands == 1) {
          put(mainCharWeaponR);
        }
        if (mainCharAnim_Training) mainCharAnim_Training->SetFloat("Exercise", spec.exercise);
      }
    }
    if (mainCharAnim_Training) {
      mainCharAnim_Training->SetBool("isTrainning", true);
      mainCharAnim_Training->SetFloat("Speed", character ? character->reviewTrainingSpeed : 1.0f);
    }
  } else if (index == 1) {
    if (mainCharAnim_hammer) {
      mainCharAnim_hammer->SetBool("isHammer", true);
      mainCharAnim_hammer->SetFloat("Speed", 1);
    }
    hammer_ = StartRoutine(C_HammerLoop());
  } else if (index == 2) {
    // Drawn once, from 1 to 5, so that the fighter and the boss get the same style.
    const int style = engine::Engine::Current().random().Range(1, 6);
    for (engine::Animator* animator : {mainCharAnim_BattlePass.Get(), bossCharAnim.Get()}) {
      if (!animator) continue;
      animator->SetBool("isFight", true);
      animator->SetFloat("Speed", 1);
      animator->SetFloat("Style2", static_cast<float>(style));
      animator->SetInteger("Combo", 2);
    }
    // The punch flag goes to the main character and not to the boss.
    if (mainCharAnim_BattlePass) mainCharAnim_BattlePass->SetBool("isPunch", true);
  }
}

engine::Routine NewModelTypeReviewHandler::C_HammerLoop() {
  for (;;) {
    Show(hammerMachineVFX, false);
    if (mainCharAnim_hammer) mainCharAnim_hammer->SetTrigger("HammerAtk");
    // A delay of zero or less becomes 0.1 seconds, so the loop always waits between attacks.
    co_await engine::WaitSeconds{delayTimeForAutoHammerAtkAction > 0 ? delayTimeForAutoHammerAtkAction : 0.1};
  }
}

void NewModelTypeReviewHandler::IncreaseReviewState() {
  ActiveReviewState((currentIndexSelecting + 1) % MAX_SCREEN_COUNT);
}

void NewModelTypeReviewHandler::DecreaseReviewState() {
  // The count is added first because -1 % 3 is -1 in C++: from screen 0, (0 + 3 - 1) % 3 gives 2.
  ActiveReviewState((currentIndexSelecting + MAX_SCREEN_COUNT - 1) % MAX_SCREEN_COUNT);
}

void NewModelTypeReviewHandler::AlertObservers(const std::string& key, const std::string& value) {
  // The index test drops a hit event that arrives when another screen is selected.
  if (key == "Punch" && value == "Target" && currentIndexSelecting == 1) ActiveHammerPunchVFX(true);
}

void NewModelTypeReviewHandler::ActiveHammerPunchVFX(bool isActive) { Show(hammerMachineVFX, isActive); }
