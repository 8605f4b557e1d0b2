/*
 * Loads the powers through MainDatabase::GetPower and plays their effects through the room
 * manager, when one exists.
 */
#include "room/power_database.h"

#include "room/game_room_manager.h"

// The cast selects the GetPower overload by its signature.
void PowerDatabase::Init() { InitWith(static_cast<std::shared_ptr<Dataset> (*)(const std::string&, int)>(&MainDatabase::GetPower)); }

void PowerDatabase::PlayFx(const std::string& name) {
  if (GameRoomManager* r = GameRoomManager::Instance()) r->PlayPowerFx(name);
}
