/*
 * Takes its data from the main database's weight lookup and plays effects through the room
 * manager.
 */
#include "room/weight_database.h"

#include "room/game_room_manager.h"

// GetWeight's address alone could be ambiguous; the cast picks the string-and-int overload.
void WeightDatabase::Init() { InitWith(static_cast<std::shared_ptr<Dataset> (*)(const std::string&, int)>(&MainDatabase::GetWeight)); }

void WeightDatabase::PlayFx(const std::string& name) {
  if (GameRoomManager* r = GameRoomManager::Instance()) r->PlayToolFx(name);
}
