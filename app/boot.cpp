#include "app/boot.h"

#include "core/game_manager.h"
#include "core/game_sound_manager.h"
#include "game/game_scenes.h"
#include "core/launch_options.h"
#include "core/save_file_format.h"

namespace cavolta {

void BootGame(engine::Engine& engine, const DriverOptions& options, DriverHooks& hooks) {
  LaunchOptions::Current() = LaunchOptions{.offline = options.offline, .remoteConfigFile = options.remoteConfigFile};
  // `state` shows the state as the save file would hold it.
  hooks.playerStateJson = []() -> std::optional<std::string> {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->GameState) return std::nullopt;
    return SaveFileFormat::Write(*gm->GameState);
  };
  hooks.takeSoundsPlayed = []() -> std::vector<std::string> {
    GameSoundManager* sound = GameSoundManager::Instance();
    return sound ? sound->sounds().TakePlayed() : std::vector<std::string>{};
  };
  RegisterGameScenes(engine);
  engine.scenes().LoadScene(0);
}

}  // namespace cavolta
