#include "app/boot.h"

#include "core/game_manager.h"
#include "core/game_sound_manager.h"
#include "core/launch_options.h"
#include "core/save_file_format.h"
#include "game/game_scenes.h"
#include "services/game_analytics_manager.h"

namespace cavolta {

void BootGame(engine::Engine& engine, const DriverOptions& options, DriverHooks& hooks) {
  // The service stand-ins outlive a restart, so what the driver scripted for them still holds.
  LaunchOptions& current = LaunchOptions::Current();
  auto cloudStorage = current.bundlesDir == options.bundlesDir ? current.cloudStorageService : nullptr;
  current = LaunchOptions{.offline = options.offline, .remoteConfigFile = options.remoteConfigFile};
  current.bundlesDir = options.bundlesDir;
  current.cloudStorageService = std::move(cloudStorage);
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
  hooks.recentEvents = [](std::size_t count, const std::string& name) {
    std::vector<std::string> lines;
    GameAnalyticsManager* analytics = GameAnalyticsManager::Instance();
    if (!analytics) return lines;
    const auto& sent = analytics->SentEvents();
    for (auto it = sent.rbegin(); it != sent.rend() && lines.size() < count; ++it)
      if (name.empty() || it->name == name) lines.push_back(it->Line());
    return std::vector<std::string>(lines.rbegin(), lines.rend());
  };
  RegisterGameScenes(engine);
  engine.scenes().LoadScene(0);
}

}  // namespace cavolta
