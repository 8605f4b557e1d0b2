/*
 * Finds the avatar's limb, head and teeth nodes by path and plays a random hit effect at a named
 * limb. InitTransform has to run before PlayVFXPunch, because the effect needs a node that was
 * found.
 */
#include "room/character_anim_handler.h"

#include "ui/game_pooling_manager.h"

void CharacterAnimHandler::InitTransform() {
  struct Node {
    engine::Ref<engine::GameObject>* field;
    const char* path;
  };
  const Node nodes[] = {
      {&L_Hand, "Hip/Spine/Spine2/Chest/LeftShoulder/LeftArm/LeftForeArm/LeftHand/LeftHandThumb1"},
      {&R_Hand, "Hip/Spine/Spine2/Chest/RightShoulder/RightArm/RightForeArm/RightHand/RightHandThumb1"},
      {&L_Leg, "Hip/LeftUpLeg/LeftLeg/LeftFoot/LeftToeBase"},
      {&R_Leg, "Hip/RightUpLeg/RightLeg/RightFoot/RightToeBase"},
      {&HeadSource, "Hip/Spine/Spine2/Chest/Neck/Head/RootHead/Head_Source"},
      {&Teeth, "Teeth"},
  };
  // A node that is already set is kept, so calling this again fills only the gaps.
  for (const Node& node : nodes)
    if (!*node.field)
      if (engine::Transform* t = transform().Find(node.path)) *node.field = &t->gameObject();
}

void CharacterAnimHandler::PlayVFXPunch(const std::string& position) {
  if (position == "LHand") _positionTransform = L_Hand;
  else if (position == "RHand") _positionTransform = R_Hand;
  else if (position == "LLeg") _positionTransform = L_Leg;
  else if (position == "RLeg") _positionTransform = R_Leg;
  // Nothing plays before a first limb is chosen, or when the chosen limb's node is unset.
  if (!_positionTransform) return;
  if (GamePoolingManager* pool = GamePoolingManager::Instance()) pool->ShowRandomHitVFX(&_positionTransform->transform());
}
