#pragma once
// Set with the model; nothing in the game reads or writes it.
#include <vector>

#include "engine/game_object.h"
#include "engine/renderer.h"

class CharacterSkinController : public engine::Component {
 public:
  std::vector<engine::MaterialPtr> characterMaterials;
  float isCharacterUnderwear = 0;
};
