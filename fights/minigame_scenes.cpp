/*
 * Fills three scenes with a few bare named objects and registers each builder under a scene name
 * taken from GameMiniManager. A builder runs when its scene is built, not at registration, and
 * names the scene manager already knows are skipped.
 */
#include "fights/minigame_scenes.h"

#include "engine/engine.h"
#include "engine/scene.h"
#include "fights/game_mini_manager.h"

namespace minigame_scene {

namespace {

void BuildSubmain(engine::Scene&) {
  engine::BuildScope build;
  engine::GameObject* room = engine::GameObject::Create("Room");
  // The inner Create is an argument, so "Character_Sub" exists under "Room" before "Avatar" is
  // made beneath it.
  engine::GameObject::Create("Avatar", engine::GameObject::Create("Character_Sub", room));
  engine::GameObject::Create("RoomCamera");
}

void BuildTrivia(engine::Scene&) {
  engine::BuildScope build;
  engine::GameObject::Create("TriviaScene");
}

void BuildMachines(engine::Scene&) {
  engine::BuildScope build;
  engine::GameObject::Create("MachineScene");
}

}  // namespace

void RegisterPlaceholders(engine::Engine& engine) {
  auto& scenes = engine.scenes();
  const std::pair<const char*, engine::SceneManager::Builder> stand_ins[] = {
      {GameMiniManager::kSubmainScene, BuildSubmain},
      {GameMiniManager::kTriviaScene, BuildTrivia},
      {GameMiniManager::kMachineScene, BuildMachines},
  };
  for (const auto& [name, builder] : stand_ins)
    if (!scenes.SceneExists(name)) scenes.RegisterBuilder(name, builder);
}

}  // namespace minigame_scene
