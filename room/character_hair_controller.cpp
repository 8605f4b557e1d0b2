/*
 * Switches each listed hair model on or off for one body type, touching only models whose state
 * differs.
 */
#include "room/character_hair_controller.h"

namespace {
void SetActiveIfNot(engine::GameObject* go, bool active) {
  if (go && go->activeSelf() != active) go->SetActive(active);
}
}  // namespace

void CharacterHairController::SelectHair(BodyAvatarType type) {
  for (const CharacterHair& hair : hairLst) {
    for (BodyAvatarType listed : hair.bodyAvatarTypes) {
      if (listed == type) {
        SetActiveIfNot(hair.hairModel.Get(), true);
        break;
      }
      // A match in second place turns a shown model off and then on again.
      SetActiveIfNot(hair.hairModel.Get(), false);
    }
  }
}
