#pragma once
// The machine scene's content ("Mini_Hammer"): cameras per step for each machine, the two
// machines with their reels, the hammer's gauge, the timing bar, and the scene's canvas with the
// tap, back, leaderboard and damage-booster buttons. Also the character's machine blows.
#include "engine/animator.h"
#include "engine/game_object.h"

namespace engine {
class Engine;
}  // namespace engine

namespace machine_scene {

inline constexpr const char* kRoot = "MinigameScene";
inline constexpr const char* kTapButton = "MachineTap";
inline constexpr const char* kBackButton = "MachineBack";
inline constexpr const char* kLeaderBoardButton = "MachineLeaderBoard";
inline constexpr const char* kDamageBoosterButton = "MachineDamageBooster";
inline constexpr const char* kBestScoreText = "MachineBestScore";
// Seconds of the character's blow clip to its "MachineComplete", and of the machine's hit clip.
inline constexpr float kBlowSeconds = 1.2f;
inline constexpr float kHitSeconds = 0.8f;

// Builds the scene's content: its root under `parent`, or a root of the scene being built.
void BuildMachineScene(engine::GameObject* parent);
// Registers the content as the host's machine scene.
void RegisterScene(engine::Engine& engine);
// The character's blows at the machines, entered by "PunchAtk" and "HammerAtk": their clips raise
// "Punch.SwitchCamera", "Punch.SlowMotion", "Punch.Target", "Punch.TimeScaleBack",
// "Punch.MachineFX" and "Punch.MachineComplete".
void AddMachineAttackStates(engine::AnimatorController& controller);

}  // namespace machine_scene
