#pragma once
// The battle pass's scene data: the screen in its two variants with its rung cell, the intro, the
// two ticket reward popups and the lucky-spin bar they carry.
#include "engine/engine.h"
#include "engine/game_object.h"
#include "fights/lucky_spin_type.h"

class AdsPopupMenu;
class LuckySpin2D;

namespace battle_pass_scene {

inline constexpr const char* kCell = "Prefabs/BattlePass/BattlePassItem";

void RegisterTemplates(engine::Engine& engine);
// A lucky-spin bar under `parent` for the popup `host`; it shows its live amount in `extraText`.
LuckySpin2D* BuildLuckySpin(engine::GameObject& parent, AdsPopupMenu& host, LuckySpinType type);

}  // namespace battle_pass_scene
