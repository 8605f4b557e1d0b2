#pragma once
// The game booted on a data folder, offline, up to the idle training room; the fresh player who
// has played the game's opening (its boss fights won by taps, the story, the first upgrades and
// the auto-tap offer) and is back in the idle room; and the late game a long-playing player
// reaches: the last level of the table on its map, every equipment item at its last upgrade, both
// generators at the level's cap, every tutorial done and many coin-pack purchases. The last-level
// player is the late game without the equipment: its items' speed add-ons make the character train
// several times as fast, so the late room pays out several times as often, while the last level
// and the records alone leave the payouts' pace as it was. Both are grown through the player
// state's own operations and saved, so the next boot on that folder starts from it as a player's
// restart would.
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/driver.h"
#include "core/equipment_database.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/launch_options.h"
#include "core/main_database.h"
#include "core/save_manager.h"
#include "core/time_sync.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "game/game_scenes.h"
#include "room/game_room_manager.h"
#include "support/opening_moves.h"

namespace bench {

inline constexpr int kLateGamePurchases = 10000;

// An engine running the game scene on `dir`, offline; `room` is false when the room did not load.
struct BootedGame {
  std::unique_ptr<engine::Engine> engine;
  bool room = false;

  explicit BootedGame(const std::string& dir) {
    LaunchOptions::Current() = LaunchOptions{};
    LaunchOptions::Current().offline = true;
    TimeSync::Invalidate();
    engine = std::make_unique<engine::Engine>(engine::EngineOptions{.dataDir = dir});
    engine->network().SetReachable(false);
    RegisterGameScenes(*engine);
    engine->scenes().LoadScene(kGameSceneName);
    bool done = false;
    GameManager::Instance()->CallbackWhenLoadGameDone.Add([&done] { done = true; });
    for (int i = 0; !done && i < 60 * 60; ++i) engine->Step(1.0 / 60);
    room = done && GameRoomManager::Instance() && GameRoomManager::Instance()->IsRoomSceneLoaded();
    engine->RunFor(5);  // past the tutorial check and the first cycles
  }
  ~BootedGame() {
    if (engine) engine->SendApplicationQuit();
    engine.reset();
    LaunchOptions::Current() = LaunchOptions{};
  }
  BootedGame(const BootedGame&) = delete;
  BootedGame& operator=(const BootedGame&) = delete;
};

// Grows the running game's player state into the late game, or without `equipment` into the
// last-level player.
inline void GrowLateGame(GameState& s, int purchases, bool equipment = true) {
  const std::string customer = s.CurrentCustomer();
  const auto& levels = MainDatabase::GetAllLevels(customer);
  if (!levels.empty()) {
    const LevelSet& last = *levels.back();
    s.Progress = last.ID;
    s.ProgressTemp = last.ID;
    s.Map = last.Map;
    s.MoneyEarned = last.Target / 2;
    for (const char* generator : {"Power", "Weight"}) s.UpdateTask(customer, generator, last.MaxLevel, 0);
  }
  for (int t = static_cast<int>(NewTutorialName::FirstBossTutorial);
       t <= static_cast<int>(NewTutorialName::AutoSpeedUpTutorial_2); ++t)
    s.SaveTutorialProgress(static_cast<NewTutorialName>(t));
  if (UserProperty* wallet = s.GetUserProperty()) {
    wallet->TutorialViewed.clear();
    for (int t = 1; t <= static_cast<int>(TutorialStates::EndTutorial); ++t)
      wallet->TutorialViewed.push_back(static_cast<TutorialStates>(t));
  }
  if (equipment)
    for (const auto& item : EquipmentDatabase::GetAllEquipmentItems())
      s.AddNewEquipmentItem(item->ID, item->Max_level_upgrade, item->Max_income, item->Max_speed);
  for (int i = 0; i < purchases; ++i)
    s.Purchasing(static_cast<IAPItem>(static_cast<int>(IAPItem::IAP_COIN_PACK_1) + i % 5),
                 "receipt-" + std::to_string(i));
  s.AddMoney(1e18, false);
  s.AddCoin(5000);
}

// Writes the late-game save into `dir` (a fresh boot there, grown, saved and quit).
inline bool WriteLateGameSave(const std::string& dir, int purchases = kLateGamePurchases, bool equipment = true) {
  std::filesystem::remove_all(dir);
  engine::files::EnsureDirectory(dir);
  BootedGame game(dir);
  GameState* state = GameManager::CurrentState();
  if (!game.room || !state) return false;
  GrowLateGame(*state, purchases, equipment);
  return SaveManager::Instance()->SaveGame();
}

// Plays a fresh game's opening in `dir` through the driver as a player would, until the auto-tap
// tutorial that ends it is done, then saves and quits: the next boot there is the fresh player's
// restart in the idle room, the later tutorials where play left them.
inline bool WriteOpeningPlayedSave(const std::string& dir) {
  std::filesystem::remove_all(dir);
  engine::files::EnsureDirectory(dir);
  TimeSync::Invalidate();
  std::ostringstream out, err;
  cavolta::DriverOptions options;
  options.mode = cavolta::DriverMode::Run;
  options.dataDir = dir;
  options.offline = true;
  bool played = false;
  {
    cavolta::Driver driver(options, out, err);
    std::string error;
    if (!driver.Start(error)) return false;
    for (double t = 0; t < 240 && !played; t += 0.25) {
      for (const auto& line : OpeningMoves())
        if (!driver.Execute(line, "opening", 1)) break;
      driver.Execute("wait 0.25", "opening", 1);
      const GameState* state = GameManager::CurrentState();
      played = state && state->IsTutorialAutoTapFinished();
    }
    played = played && SaveManager::Instance()->SaveGame();
    driver.Quit();
  }
  LaunchOptions::Current() = LaunchOptions{};
  return played;
}

// The players the room benchmarks measure, each prepared on its own folder.
enum class Player { Fresh, Late, OpeningFight, LastLevel };

// Leaves `dir` as `player` would before a boot there: the opening played and saved, the late-game
// save, the last-level player's, or nothing at all (a new data folder starts in the opening's
// first fight).
inline bool PrepareFolder(Player player, const std::string& dir) {
  if (player == Player::Late) return WriteLateGameSave(dir);
  if (player == Player::LastLevel) return WriteLateGameSave(dir, kLateGamePurchases, false);
  if (player == Player::Fresh) return WriteOpeningPlayedSave(dir);
  std::filesystem::remove_all(dir);
  return engine::files::EnsureDirectory(dir);
}

}  // namespace bench
