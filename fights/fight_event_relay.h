#pragma once
// On an opponent's animated avatar: its clips' "AlertObservers" events ("Attack.Target",
// "Attack.Finished") go to the minigame host, as the character's go through the training room.
#include "engine/animation_clip.h"
#include "engine/game_object.h"

class FightEventRelay : public engine::Component, public engine::AnimationEventListener {
 public:
  void OnAnimationEvent(const engine::AnimationEvent& e) override;
  // Splits "group.event[.limb]" and hands the first two parts to the host.
  static void Route(const std::string& message);
};
