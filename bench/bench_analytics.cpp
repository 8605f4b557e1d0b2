// Reporting analytics events beside its floor:
//   BM_Report1000Events  (1,000 catalogue events: parameters from the player state, the journal,
//                        the JSON line into the events file's buffer)  vs
//   BM_Format1000Lines   (formatting the same 1,000 lines alone from parameters built beforehand);
//   BM_Flush1000Events   the write of those 1,000 lines to the events file, which the game pays
//                        once every few seconds (and at pause and quit), never per event.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "engine/engine.h"
#include "services/game_analytics_manager.h"

namespace {

struct Game {
  explicit Game(const std::string& dir) : engine(engine::EngineOptions{.dataDir = dir}) {
    state.Init("1.0.0");
    state.UserDeviceId = "5f2b1c9e8d7a4b3c9e0f1a2b3c4d5e6f";
    state.Progress = 42;
    state.Map = 3;
    state.TotalPlayedTime = 86400.5;
    engine::BuildScope build;
    gm = engine::GameObject::Create("gm")->AddComponent<GameManager>();
    analytics = engine::GameObject::Create("analytics")->AddComponent<GameAnalyticsManager>();
    gm->GameState = &state;
  }
  // A level's worth of play: generator steps, taps, rewards and currencies.
  void Report1000() {
    for (int i = 0; i < 250; ++i) {
      analytics->GeneratorTap("power", i, 350.0 + i);
      analytics->EventMoneyReceive(MoneyReceivePosition::level_up, 1234.5 * i);
      analytics->LevelUpTapTutorial();
      analytics->EventIAPButtonShow("main_screen", "money_shop");
    }
  }
  engine::Engine engine;
  GameState state;
  GameManager* gm = nullptr;
  GameAnalyticsManager* analytics = nullptr;
};

std::string TempDir(const char* name) {
  const auto dir = std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

void BM_Report1000Events(benchmark::State& st) {
  const std::string dir = TempDir("cavolta_bench_analytics_");
  {
    Game game(dir);
    for (auto _ : st) {
      game.Report1000();
      st.PauseTiming();
      game.analytics->Flush();  // measured on its own below
      st.ResumeTiming();
    }
  }
  std::filesystem::remove_all(dir);
  st.SetItemsProcessed(st.iterations() * 1000);
}
BENCHMARK(BM_Report1000Events)->Unit(benchmark::kMicrosecond);

void BM_Format1000Lines(benchmark::State& st) {
  const std::string dir = TempDir("cavolta_bench_format_");
  std::vector<GameAnalyticsManager::SentEvent> events;
  {
    Game game(dir);
    game.Report1000();
    const auto& sent = game.analytics->SentEvents();
    events.assign(sent.end() - 1000, sent.end());
  }
  std::filesystem::remove_all(dir);
  std::string line, buffer;
  for (auto _ : st) {
    buffer.clear();
    for (const auto& e : events) {
      line.clear();
      line.append("{\"time\":\"");
      sdk::AppendUtcTimestamp(line, 1798386766127000);
      line.append("\",\"event\":");
      sdk::AppendJsonString(line, e.name);
      line.append(",\"parameters\":");
      sdk::AppendParametersJson(line, e.parameters);
      line.push_back('}');
      buffer.append(line).push_back('\n');
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  st.SetItemsProcessed(st.iterations() * 1000);
}
BENCHMARK(BM_Format1000Lines)->Unit(benchmark::kMicrosecond);

void BM_Flush1000Events(benchmark::State& st) {
  const std::string dir = TempDir("cavolta_bench_flush_");
  {
    Game game(dir);
    for (auto _ : st) {
      st.PauseTiming();
      game.Report1000();
      st.ResumeTiming();
      game.analytics->Flush();
    }
  }
  std::filesystem::remove_all(dir);
  st.SetItemsProcessed(st.iterations() * 1000);
}
BENCHMARK(BM_Flush1000Events)->Unit(benchmark::kMicrosecond);

}  // namespace
