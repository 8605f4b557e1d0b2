/*
 * Keeps the offline seconds in step with the player state, resets progress and toggles the shop's
 * top bar.
 */
#include "core/game_manager.h"

#include "core/game_config_manager.h"
#include "core/game_state.h"
#include "core/resource_manager.h"
#include "core/save_manager.h"
#include "engine/camera.h"

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::UpdateOfflineTimeSeconds() {
  OfflineTimeSeconds = GameState ? GameState->OfflineSecondsSinceEndPlay() : 0;
}

void GameManager::GameReset() {
  OfflineTimeSeconds = 0;
  if (!GameState) return;
  GameState->Reset();
  // Saved after the reset, so the file holds the cleared progress.
  SaveManager::Instance()->SaveGame();
}

void GameManager::ActiveShopTopBarObject(bool isActive) {
  // Does nothing when the bar is unset or already in the wanted state.
  if (engine::GameObject* bar = headMenuShopObject.Get(); bar && bar->activeSelf() != isActive) bar->SetActive(isActive);
}
