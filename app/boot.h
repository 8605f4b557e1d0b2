#pragma once
// How the driver boots the game on a fresh engine. The game never sees the driver: the boot
// function passes the options on to the engine and the service stand-ins, and registers the
// hooks the driver's commands read the game through.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/driver_options.h"
#include "engine/engine.h"

namespace cavolta {

struct DriverHooks {
  // The player state as JSON text; nothing while the game has no state (yet).
  std::function<std::optional<std::string>()> playerStateJson;
  // What was heard since the last call (see SoundManager::TakePlayed); empty without a game.
  std::function<std::vector<std::string>()> takeSoundsPlayed;
  // The last `count` events the analytics and attribution services received in this run, oldest
  // first, one line each ("firebase game_start {...}"); only those named `name` when it is not empty.
  std::function<std::vector<std::string>(std::size_t count, const std::string& name)> recentEvents;
};

using BootFunction = std::function<void(engine::Engine&, const DriverOptions&, DriverHooks&)>;

// Registers the game's scenes and loads the loading scene (build index 0).
void BootGame(engine::Engine& engine, const DriverOptions& options, DriverHooks& hooks);

}  // namespace cavolta
