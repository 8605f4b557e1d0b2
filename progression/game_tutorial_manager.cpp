#include "progression/game_tutorial_manager.h"

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "engine/log.h"

namespace {
}  // namespace

void GameTutorialManager::StartNewTutorial(NewTutorialName name) {
  GameState* state = GameManager::CurrentState();
  if (!state || state->IsTutorialFinished(name)) return;
  const auto entry = MainDatabase::GetNewTutorialSystem(name);
  if (!entry || state->Progress < entry->Level) return;
  engine::Log::Info("[Tutorial] {} finished (no step director yet)", ToString(name));
  state->SaveTutorialProgress(name);
}

void GameTutorialManager::CheckingToStart() {
  for (NewTutorialName name : {NewTutorialName::Prologue, NewTutorialName::UpgradeTapTutorial,
                               NewTutorialName::ManualSpeedUpTutorial, NewTutorialName::AutoSpeedUpTutorial})
    StartNewTutorial(name);
}

void GameTutorialManager::CountIncreaseEconomyUpgrade(const std::string& id) {
  if (id == "Power")
    ++powerUpgradeCount;
  else
    ++weightUpgradeCount;
}

void GameTutorialManager::StartWaitToFinishManualSpeedUpTapTutorial(float /*delayTime*/, bool /*isAutoCall*/) {
  StartNewTutorial(NewTutorialName::ManualSpeedUpTutorial);
}

bool GameTutorialManager::PassAllTutorialBeginningBoss() const {
  const GameManager* gm = GameManager::Instance();
  const GameState* state = gm ? gm->GameState : nullptr;
  return state && state->IsTutorialFinished(NewTutorialName::FirstBossTutorial) &&
         state->IsTutorialFinished(NewTutorialName::SecondBossTutorial);
}
