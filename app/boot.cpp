#include "app/boot.h"

#include "core/game_scenes.h"
#include "core/launch_options.h"

namespace cavolta {

void BootGame(engine::Engine& engine, const DriverOptions& options, DriverHooks&) {
  LaunchOptions::Current() = LaunchOptions{.offline = options.offline, .remoteConfigFile = options.remoteConfigFile};
  RegisterGameScenes(engine);
  engine.scenes().LoadScene(0);
}

}  // namespace cavolta
