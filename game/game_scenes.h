#pragma once
// The game's build list and scene builders: index 0 the loading scene, 1 the game scene,
// then a room scene "C{n}" per map.
namespace engine {
class Engine;
}  // namespace engine

inline constexpr const char* kLoadingSceneName = "Loading";
inline constexpr const char* kGameSceneName = "Game";

// Registers every scene and template of the game with the engine.
void RegisterGameScenes(engine::Engine& engine);
