#pragma once
// Stand-in contents of the three additive minigame scenes, so the host's load and unload work
// before a scene's owner registers its real content (engine::SceneManager::RegisterBuilder with
// the scene's name replaces a stand-in; registering before these leaves the owner's in place).
//   "Room_00":     roots "Room" (with "Character_Sub/Avatar") and "RoomCamera"
//   "Mini_Trivia": root "TriviaScene"
//   "Mini_Hammer": root "MachineScene"
namespace engine {
class Engine;
}  // namespace engine

namespace minigame_scene {

// Registers a stand-in for each of the three scenes that has no content yet.
void RegisterPlaceholders(engine::Engine& engine);

}  // namespace minigame_scene
