#pragma once
// The fights' scene data: the fight panels of the popup hub (controller, HUD, boosters, tap area),
// the fight areas of a room scene (cameras, opponents, special moves), the timing bar, punching
// targets and punch indicators, the win and lose popups, and the attack clips of the fighters.
#include <memory>
#include <string>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace engine {
class Engine;
}  // namespace engine

class MenuManager;

namespace fight_scene {

inline constexpr const char* kTapZone = "FightTapZone";
inline constexpr const char* kPunchItem = "Prefabs/Fights/PunchItem";
// Seconds between the blows of an attack clip, and from the last blow to "Finished".
inline constexpr float kBlowSpacing = 0.3f;
inline constexpr float kAttackTail = 0.3f;

void RegisterTemplates(engine::Engine& engine);
// Shared by the fights' and the machines' scene data: a text, a button with its caption, and the
// timing bar's animator (a looping swing whose speed the "Speed" parameter multiplies).
engine::Text* Label(engine::GameObject& parent, const std::string& name, const std::string& text = {});
engine::Button* ButtonOn(engine::GameObject& parent, const std::string& name, const std::string& caption);
std::shared_ptr<const engine::AnimatorController> BarController();
// One panel per fight exercise under `layer`, registered with the hub.
void BuildFightPanels(MenuManager& hub, engine::GameObject& layer);
// The content of a room's "Punch" or "Boss" area.
void BuildFightArea(engine::GameObject& area, bool boss);
// The attack states Attack_1 .. Attack_5 (by "Combo") whose clips raise "Attack.Target" once per
// blow and then "Attack.Finished", plus the fight parameters they need.
void AddAttackStates(engine::AnimatorController& controller);

}  // namespace fight_scene
