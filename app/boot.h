#pragma once
// How the driver boots the game on a fresh engine. The game never sees the driver: the boot
// function passes the options on to the engine and the service stand-ins, and registers the
// hooks the driver's commands read the game through.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/driver_options.h"
#include "engine/engine.h"
#include "sdk/store_service.h"

namespace cavolta {

struct DriverHooks {
  // The player state as JSON text; nothing while the game has no state (yet).
  std::function<std::optional<std::string>()> playerStateJson;
  // Each ad format's state and the ad policy's counters; nothing without the ad policy.
  std::function<std::optional<std::string>()> adsState;
  // The store stand-in of the running game, for `store`.
  std::shared_ptr<sdk::LocalStoreService> store;
  // Presses the buy of a product's offer (its pack id); an error text when it cannot.
  std::function<std::string(const std::string&)> buyProduct;
  // Presses the settings' restore of purchases; an error text when it cannot.
  std::function<std::string()> restorePurchases;
  // What the game's store layer says of the last purchase.
  std::function<std::string()> lastPurchase;
  // The last `count` events the analytics and attribution services received in this run, oldest
  // first, one line each ("firebase game_start {...}"); only those named `name` when it is not empty.
  std::function<std::vector<std::string>(std::size_t count, const std::string& name)> recentEvents;
  // What was heard since the last call (see SoundManager::TakePlayed); empty without a game.
  std::function<std::vector<std::string>()> takeSoundsPlayed;
};

using BootFunction = std::function<void(engine::Engine&, const DriverOptions&, DriverHooks&)>;

// Registers the game's scenes and loads the loading scene (build index 0).
void BootGame(engine::Engine& engine, const DriverOptions& options, DriverHooks& hooks);

}  // namespace cavolta
