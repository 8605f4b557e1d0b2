#include "room/animation_event_handler.h"

#include <string_view>

#include "room/character_anim_handler.h"
#include "room/game_room_manager.h"

void AnimationEventHandler::AlertObservers(const std::string& message) {
  if (GameRoomManager* room = GameRoomManager::Instance()) room->AlertObservers(message);
  // Only a message with a limb ("group.event.limb") plays a hit, and only with a handler to play it.
  if (!characterAnimHandler) return;
  const auto first = message.find('.');
  if (first == std::string::npos) return;
  const auto second = message.find('.', first + 1);
  if (second == std::string::npos) return;
  const auto third = message.find('.', second + 1);
  characterAnimHandler->PlayVFXPunch(message.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1));
}

void AnimationEventHandler::SetCharacterAnimHander(CharacterAnimHandler* handler) {
  if (!characterAnimHandler) characterAnimHandler = handler;
}

void AnimationEventHandler::OnAnimationEvent(const engine::AnimationEvent& e) {
  if (std::string_view(e.functionName) == std::string_view("AlertObservers")) AlertObservers(e.stringParameter);
}
