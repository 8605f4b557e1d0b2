/*
 * Lists the loading scene, then the game scene, each with a builder that adds nothing.
 */
#include "core/game_scenes.h"

void RegisterGameScenes(engine::Engine& engine) {
  auto& scenes = engine.scenes();
  scenes.SetBuildList({kLoadingSceneName, kGameSceneName});
  scenes.RegisterBuilder(kLoadingSceneName, [](engine::Scene&) {});
  scenes.RegisterBuilder(kGameSceneName, [](engine::Scene&) {});
}
