#pragma once
// On each avatar model: the materials and hair of every body skin.
#include <vector>

#include "core/body_avatar_type.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/renderer.h"

class CharacterHairController;

struct BodyAvatarTypeSetting {
  BodyAvatarType bodyAvatarType = BodyAvatarType::DEFAULT;
  engine::MaterialPtr hairMar, headMar, bodyMar;
};

class CharacterModelHandler : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> hair;
  engine::Ref<engine::SkinnedMeshRenderer> head;
  engine::Ref<engine::SkinnedMeshRenderer> body;
  bool isChangeHair = false;
  engine::Ref<CharacterHairController> hairController;
  std::vector<BodyAvatarTypeSetting> bodyAvatarTypeSetting;

  // Every setting of the type, in order, puts its materials into the first slots.
  void ActiveCharacterType(BodyAvatarType type);

 protected:
  // The saved skin applies each time the avatar becomes active.
  void OnEnable() override;
};
