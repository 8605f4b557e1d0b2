#pragma once
// Next to each avatar's animator: relays the clips' "AlertObservers" events ("group.event[.limb]")
// to the training room, and plays a hit effect at the named limb.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/animation_clip.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "room/room_message.h"

class CharacterAnimHandler;

class AnimationEventHandler : public engine::Component, public engine::AnimationEventListener {
 public:
  engine::Ref<CharacterAnimHandler> characterAnimHandler;

  void AlertObservers(const std::string& message);
  // Sets the handler only when none is set.
  void SetCharacterAnimHander(CharacterAnimHandler* handler);

  void OnAnimationEvent(const engine::AnimationEvent& e) override;

 private:
  // What a clip's event means, read once under its stamp (a clip's events never change): the
  // training clip raises the same two on every pass.
  struct Read {
    std::uint64_t stamp = 0;
    bool alert = false;  // an "AlertObservers" call
    std::string message;
    std::optional<RoomMessage> room;  // views into message
    std::optional<std::string> limb;  // the third part, when there is one
  };
  static std::optional<std::string> LimbOf(const std::string& message);
  Read reads_[4];
  bool sending_ = false;
};
