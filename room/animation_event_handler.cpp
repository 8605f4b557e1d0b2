#include "room/animation_event_handler.h"

#include <iterator>
#include <string_view>

#include "room/character_anim_handler.h"
#include "room/game_room_manager.h"

std::optional<std::string> AnimationEventHandler::LimbOf(const std::string& message) {
  // Only a message with a limb ("group.event.limb") names one.
  const auto first = message.find('.');
  if (first == std::string::npos) return std::nullopt;
  const auto second = message.find('.', first + 1);
  if (second == std::string::npos) return std::nullopt;
  const auto third = message.find('.', second + 1);
  return message.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
}

void AnimationEventHandler::AlertObservers(const std::string& message) {
  if (GameRoomManager* room = GameRoomManager::Instance()) room->AlertObservers(message);
  // Only a message with a limb plays a hit, and only with a handler to play it.
  if (!characterAnimHandler) return;
  if (const std::optional<std::string> limb = LimbOf(message)) characterAnimHandler->PlayVFXPunch(*limb);
}

void AnimationEventHandler::SetCharacterAnimHander(CharacterAnimHandler* handler) {
  if (!characterAnimHandler) characterAnimHandler = handler;
}

void AnimationEventHandler::OnAnimationEvent(const engine::AnimationEvent& e) {
  const std::uint64_t stamp = e.stamp.value();
  // An event of no clip, or one sent while a kept one is being sent, is read as it comes.
  if (!stamp || sending_) {
    if (std::string_view(e.functionName) == std::string_view("AlertObservers")) AlertObservers(e.stringParameter);
    return;
  }
  Read& read = reads_[stamp % std::size(reads_)];
  if (read.stamp != stamp) {
    read.stamp = stamp;
    read.alert = e.functionName == "AlertObservers";
    read.message = e.stringParameter;
    read.room = RoomMessage::Read(read.message);
    read.limb = LimbOf(read.message);
  }
  if (!read.alert) return;
  struct Sending {
    bool& flag;
    explicit Sending(bool& f) : flag(f) { flag = true; }
    ~Sending() { flag = false; }
  } sending(sending_);
  if (read.room)
    if (GameRoomManager* room = GameRoomManager::Instance()) room->AlertObservers(*read.room);
  if (read.limb && characterAnimHandler) characterAnimHandler->PlayVFXPunch(*read.limb);
}
