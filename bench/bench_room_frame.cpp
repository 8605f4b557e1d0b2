// One frame of the idle training room after start-up (the cycle countdown and payout, the top bar,
// both upgrade rows, the character's animator, the offline earnings and every other manager of the
// game scene), for a fresh player (the opening played, back in the room) and for the late game
// (the last level and map, 10,000 purchase records, every equipment item), each beside a bare loop
// making as many virtual calls as that frame makes into components and hooks.
// BM_OpeningFightFrame is the first frames of a new data folder: the opening's first boss fight.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/late_game_state.h"

namespace {

enum Kind { kFresh = 0, kLate = 1, kOpeningFight = 2, kLastLevel = 3 };  // as bench::Player
static_assert(static_cast<int>(bench::Player::OpeningFight) == kOpeningFight);
static_assert(static_cast<int>(bench::Player::LastLevel) == kLastLevel);

std::string FolderFor(Kind kind) {
  static constexpr const char* kFolders[] = {"/cavolta_bench_room", "/cavolta_bench_room_late", "/cavolta_bench_room_fight",
                                             "/cavolta_bench_room_level"};
  return std::filesystem::temp_directory_path().string() + kFolders[kind];
}
const char* LabelOf(Kind kind) {
  static constexpr const char* kLabels[] = {"fresh", "late game", "opening fight", "last level"};
  return kLabels[kind];
}

// The room booted for `kind`, on a folder prepared as a player would leave it.
std::unique_ptr<bench::BootedGame> BootRoom(Kind kind) {
  const std::string dir = FolderFor(kind);
  if (!bench::PrepareFolder(static_cast<bench::Player>(kind), dir)) return nullptr;
  auto game = std::make_unique<bench::BootedGame>(dir);
  if (!game->room) return nullptr;
  return game;
}

void RunRoomFrames(benchmark::State& state, Kind kind) {
  auto game = BootRoom(kind);
  if (!game) {
    state.SkipWithError("the training room did not finish loading");
    return;
  }
  // The measured frames must be a working room: its cycles (2 s at most) keep paying.
  const GameState* player = GameManager::CurrentState();
  const double money = player ? player->GetMoney() : 0;
  for (auto _ : state) game->engine->Step(1.0 / 60);
  if (state.iterations() >= 240 && (!player || !(player->GetMoney() > money)))
    state.SkipWithError("the room paid nothing while measured");
  state.counters["calls"] = static_cast<double>(game->engine->UpdateCallCount());
  state.counters["purchases"] = player ? static_cast<double>(player->Purchasings.size()) : 0;
  state.counters["level"] = player ? player->Progress : 0;
  state.SetLabel(LabelOf(kind));
}

void BM_IdleRoomFrame(benchmark::State& state) { RunRoomFrames(state, static_cast<Kind>(state.range(0))); }
BENCHMARK(BM_IdleRoomFrame)->Arg(kFresh)->Arg(kLate)->Arg(kLastLevel)->Unit(benchmark::kMicrosecond);

void BM_OpeningFightFrame(benchmark::State& state) { RunRoomFrames(state, kOpeningFight); }
BENCHMARK(BM_OpeningFightFrame)->Unit(benchmark::kMicrosecond);

// The bare loop: the same number of virtual calls, through base pointers, with two
// implementations so the compiler cannot guess the target.
struct Part {
  virtual ~Part() = default;
  virtual void Update() = 0;
};
struct CountingPart final : Part {
  long long n = 0;
  void Update() override { ++n; }
};
struct OtherPart final : Part {
  long long n = 0;
  void Update() override { n += 2; }
};

void BM_BareUpdateLoop(benchmark::State& state) {
  std::size_t calls = 0;
  {
    auto game = BootRoom(static_cast<Kind>(state.range(0)));
    if (!game) {
      state.SkipWithError("the training room did not finish loading");
      return;
    }
    calls = game->engine->UpdateCallCount();
  }
  std::vector<std::unique_ptr<Part>> parts;
  for (std::size_t i = 0; i < calls; ++i) {
    if (i % 7 == 6) parts.push_back(std::make_unique<OtherPart>());
    else parts.push_back(std::make_unique<CountingPart>());
  }
  for (auto _ : state) {
    for (const auto& p : parts) p->Update();
    benchmark::ClobberMemory();
  }
  state.counters["calls"] = static_cast<double>(calls);
  state.SetLabel(LabelOf(static_cast<Kind>(state.range(0))));
}
BENCHMARK(BM_BareUpdateLoop)->Arg(kFresh)->Arg(kLate)->Arg(kLastLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
