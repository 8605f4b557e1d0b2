/*
 * Swaps the first material slot of the hair, head and body for the chosen type, either on a direct
 * call or on enable from the game state's current type.
 */
#include "room/character_model_handler.h"

#include "core/game_manager.h"
#include "core/game_state.h"
#include "room/character_hair_controller.h"

namespace {
void PutFirst(engine::Renderer* renderer, const engine::MaterialPtr& material) {
  if (!renderer) return;
  // The list is edited as a copy and assigned back whole, so slots after the first keep their
  // materials; an empty list stays empty.
  std::vector<engine::MaterialPtr> materials = renderer->sharedMaterials;
  if (materials.empty()) return;
  materials[0] = material;
  renderer->sharedMaterials = std::move(materials);
}
}  // namespace

void CharacterModelHandler::ActiveCharacterType(BodyAvatarType type) {
  if (isChangeHair && hairController) hairController->SelectHair(type);
  for (const BodyAvatarTypeSetting& setting : bodyAvatarTypeSetting) {
    if (setting.bodyAvatarType != type) continue;
    PutFirst(hair.Get(), setting.hairMar);
    PutFirst(head.Get(), setting.headMar);
    PutFirst(body.Get(), setting.bodyMar);
  }
}

void CharacterModelHandler::OnEnable() {
  GameManager* game = GameManager::Instance();
  if (game && game->GameState) ActiveCharacterType(game->GameState->CurrentBodyAvatarType);
}
