#pragma once
// Next to each avatar's animator: relays the clips' "AlertObservers" events ("group.event[.limb]")
// to the training room, and plays a hit effect at the named limb.
#include <string>

#include "engine/animation_clip.h"
#include "engine/game_object.h"
#include "engine/ref.h"

class CharacterAnimHandler;

class AnimationEventHandler : public engine::Component, public engine::AnimationEventListener {
 public:
  engine::Ref<CharacterAnimHandler> characterAnimHandler;

  void AlertObservers(const std::string& message);
  // Sets the handler only when none is set.
  void SetCharacterAnimHander(CharacterAnimHandler* handler);

  void OnAnimationEvent(const engine::AnimationEvent& e) override;
};
