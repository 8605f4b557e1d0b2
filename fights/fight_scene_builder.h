#pragma once
// The fights' scene data: the fight panels of the popup hub (controller, HUD, boosters, tap area),
// the fight areas of a room scene (cameras, opponents, special moves), the timing bar, punching
// targets and punch indicators, the win and lose popups, and the attack clips of the fighters.
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/game_object.h"

class MenuManager;

namespace fight_scene {

inline constexpr const char* kTapZone = "FightTapZone";
inline constexpr const char* kPunchItem = "Prefabs/Fights/PunchItem";
// Seconds between the blows of an attack clip, and from the last blow to "Finished".
inline constexpr float kBlowSpacing = 0.3f;
inline constexpr float kAttackTail = 0.3f;

void RegisterTemplates(engine::Engine& engine);
// One panel per fight exercise under `layer`, registered with the hub.
void BuildFightPanels(MenuManager& hub, engine::GameObject& layer);
// The content of a room's "Punch" or "Boss" area.
void BuildFightArea(engine::GameObject& area, bool boss);
// The attack states Attack_1 .. Attack_5 (by "Combo") whose clips raise "Attack.Target" once per
// blow and then "Attack.Finished", plus the fight parameters they need.
void AddAttackStates(engine::AnimatorController& controller);

}  // namespace fight_scene
