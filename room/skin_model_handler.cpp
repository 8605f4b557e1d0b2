/*
 * Picks the gold or default model each time it is enabled; a membership change in between shows at
 * the next enabling.
 */
#include "room/skin_model_handler.h"

#include "core/game_manager.h"
#include "core/game_state.h"

void SkinModelHandler::OnEnable() {
  GameManager* game = GameManager::Instance();
  const bool gold = game && game->GameState && game->GameState->IsGoldMembershipSubscriptionPurchased;
  if (defaultModel) defaultModel->SetActive(!gold);
  if (goldModel) goldModel->SetActive(gold);
}
