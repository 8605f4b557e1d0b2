#pragma once
// Shows the hair model that goes with a body type.
#include <vector>

#include "core/body_avatar_type.h"
#include "engine/game_object.h"
#include "engine/ref.h"

struct CharacterHair {
  std::vector<BodyAvatarType> bodyAvatarTypes;
  engine::Ref<engine::GameObject> hairModel;
};

class CharacterHairController : public engine::Component {
 public:
  std::vector<CharacterHair> hairLst;

  // A hair model ends shown exactly when its list holds the type; empty lists are left alone.
  void SelectHair(BodyAvatarType type);
};
