#pragma once
// The room scenes "C{n}", one per map, beside the game scene: the exercise areas with the
// character, the intro timeline, the background variants with their outro cutscenes, and the
// popups the level-up flow opens.
namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace room_scene {

inline constexpr int kRoomSceneCount = 10;
inline constexpr double kIntroSeconds = 2.0;
inline constexpr double kOutroSeconds = 2.0;

// Registers "C1".."C{kRoomSceneCount}" and the result popups' templates (replaces earlier ones).
void RegisterRoomScenes(engine::Engine& engine);
// The content of the room scene of `map`.
void BuildRoomScene(engine::Scene& scene, int map);

}  // namespace room_scene
