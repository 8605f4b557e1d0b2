#pragma once
// The battle pass's scene data: the screen in its two variants with its rung cell, the intro and
// the two ticket reward popups.
#include "engine/game_object.h"

namespace engine {
class Engine;
}  // namespace engine

namespace battle_pass_scene {

inline constexpr const char* kCell = "Prefabs/BattlePass/BattlePassItem";

void RegisterTemplates(engine::Engine& engine);

}  // namespace battle_pass_scene
