#pragma once
// On the holder of the transformation cutscenes: which cutscenes hide the avatar while they play.
#include <map>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"

struct CharacterTransformationData {
  bool hideAvatar = false;
  engine::Ref<engine::GameObject> go;
};

class CharacterTransformation : public engine::Component {
 public:
  std::vector<CharacterTransformationData> set;

  // Built on the first read: keyed by the cutscene object's name, or "form{n}" (1-based) without one.
  const std::map<std::string, CharacterTransformationData>& data();

 private:
  std::map<std::string, CharacterTransformationData> data_;
  bool built_ = false;
};
