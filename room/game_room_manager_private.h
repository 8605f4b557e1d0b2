#pragma once
// Helpers shared by GameRoomManager's sources (game_room_manager*.cpp) and nothing else.
#include <cmath>
#include <functional>

#include "core/timer.h"
#include "engine/ref.h"
#include "room/game_room_manager.h"

namespace game_room {

// A flow step bound to the room, `seconds` from now (at once for a negative or non-finite
// time): dropped only when the room is gone, run also while its object is inactive.
inline void After(GameRoomManager* room, float seconds, std::function<void()> step) {
  engine::Ref<GameRoomManager> self(room);
  Timer::DelayedCall(std::isfinite(seconds) && seconds > 0 ? seconds : 0, [self, step = std::move(step)] {
    if (self) step();
  }, room, /*forceEvenIfObjectIsInactive=*/true);
}

}  // namespace game_room
