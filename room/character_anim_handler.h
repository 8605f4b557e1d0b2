#pragma once
// On each avatar model: the limb, head and teeth nodes, and the hit effect at the last limb.
#include <string>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/ref.h"

class CharacterAnimHandler : public engine::Component {
 public:
  engine::Ref<engine::GameObject> L_Hand, R_Hand, L_Leg, R_Leg, HeadSource, Teeth;

  // Finds every node not set by its path under this object (a missing path leaves it unset).
  void InitTransform();
  // "LHand", "RHand", "LLeg", "RLeg" choose the node; other texts keep the last one.
  void PlayVFXPunch(const std::string& position);

  engine::Transform* RHanTransform() const { return R_Hand ? &R_Hand->transform() : nullptr; }
  engine::Transform* TeethTransform() const { return Teeth ? &Teeth->transform() : nullptr; }
  engine::Animator* GetHeadSourAnimator() const { return HeadSource ? HeadSource->GetComponent<engine::Animator>() : nullptr; }
  engine::GameObject* positionTransform() const { return _positionTransform.Get(); }

 protected:
  void Start() override { InitTransform(); }

 private:
  engine::Ref<engine::GameObject> _positionTransform;
};
