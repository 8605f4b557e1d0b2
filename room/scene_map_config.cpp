/*
 * On enabling, shows the backgrounds whose ID equals the room's SetRoomBg3D() and hides the
 * others; without a config or room manager, nothing changes.
 */
#include "room/scene_map_config.h"

#include "room/game_room_manager.h"

void SceneMapConfigMinigame::OnEnable() {
  SceneMapConfig* config = sceneMapConfig.Get();
  const GameRoomManager* room = GameRoomManager::Instance();
  if (!config || !room) return;
  for (SceneMap& entry : config->SceneMaps())
    if (engine::GameObject* map3D = entry.map3D.Get()) map3D->SetActive(entry.ID == room->SetRoomBg3D());
}
