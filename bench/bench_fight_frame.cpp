// One frame of a running story-boss fight in the training room: the timing bar's swing, the
// fighters' circling, both animators, the HUD and the boosters, with the player tapping every
// second so attacks, blows, boss turns and the trailing bars are part of the frames measured.
// The budget is 1 % of a 60 Hz frame (167 us) for the whole game's frame during the fight.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/late_game_state.h"
#include "fights/game_mini_manager.h"
#include "fights/minigame.h"

namespace {

void BM_FightFrame(benchmark::State& state) {
  const std::string dir = std::filesystem::temp_directory_path().string() + "/cavolta_bench_fight";
  std::filesystem::remove_all(dir);
  engine::files::EnsureDirectory(dir);
  bench::BootedGame game(dir);
  GameState* player = GameManager::CurrentState();
  GameRoomManager* room = GameRoomManager::Instance();
  if (!game.room || !player || !room) {
    state.SkipWithError("the training room did not finish loading");
    return;
  }
  player->Progress = 11;
  room->GotoMinigame("Boss", 1);
  game.engine->RunFor(4);  // the loading fade and the intro
  _Minigame* fight = GameMiniManager::Instance() ? GameMiniManager::Instance()->GetMinigame() : nullptr;
  if (!fight || !fight->InProgress()) {
    state.SkipWithError("no fight is running");
    return;
  }
  // Neither side may fall while measured.
  auto keepAlive = [fight] {
    fight->Target.Remaining = 1e9f;
    fight->Me.Remaining = 1e9f;
  };
  keepAlive();
  std::int64_t frame = 0;
  for (auto _ : state) {
    if (++frame % 60 == 0) {
      fight->Clicked();
      keepAlive();
    }
    game.engine->Step(1.0 / 60);
  }
  if (!fight->InProgress()) state.SkipWithError("the fight ended while measured");
  state.counters["attacks"] = benchmark::Counter(static_cast<double>(frame / 60));
  state.counters["calls"] = static_cast<double>(game.engine->UpdateCallCount());
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
