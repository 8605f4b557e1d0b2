// One frame of the idle training room after start-up: the room's cycle countdown and payout, the
// top bar, both upgrade rows, the offline earnings and every other manager of the game scene.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "game/game_scenes.h"
#include "core/launch_options.h"
#include "core/time_sync.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "room/game_room_manager.h"

namespace {

void BM_IdleTrainingRoomFrame(benchmark::State& state) {
  const std::string dir = std::filesystem::temp_directory_path().string() + "/cavolta_bench_room";
  std::filesystem::remove_all(dir);
  engine::files::EnsureDirectory(dir);
  LaunchOptions::Current() = LaunchOptions{};
  LaunchOptions::Current().offline = true;
  TimeSync::Invalidate();
  engine::Engine e(engine::EngineOptions{.dataDir = dir});
  e.network().SetReachable(false);
  RegisterGameScenes(e);
  e.scenes().LoadScene(kGameSceneName);
  bool done = false;
  GameManager::Instance()->CallbackWhenLoadGameDone.Add([&done] { done = true; });
  for (int i = 0; !done && i < 60 * 60; ++i) e.Step(1.0 / 60);
  if (!done || !GameRoomManager::Instance() || !GameRoomManager::Instance()->IsRoomSceneLoaded()) {
    state.SkipWithError("the training room did not finish loading");
    return;
  }
  e.RunFor(5);  // past the tutorial check and the first cycles
  // The measured frames must be a working room: its cycles (2 s at most) keep paying.
  const GameState* player = GameManager::Instance()->GameState;
  const double money = player ? player->GetMoney() : 0;
  for (auto _ : state) e.Step(1.0 / 60);
  if (state.iterations() >= 240 && (!player || !(player->GetMoney() > money))) state.SkipWithError("the room paid nothing while measured");
  LaunchOptions::Current() = LaunchOptions{};
}

BENCHMARK(BM_IdleTrainingRoomFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
