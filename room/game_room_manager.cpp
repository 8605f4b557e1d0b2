#include "room/game_room_manager.h"

void GameRoomManager::UpdateAccessory(const std::string& accessory, bool /*isNew*/) { shownAccessory_ = accessory; }
