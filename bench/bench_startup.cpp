// The whole start-up of the game scene on a fresh data folder, offline and with a
// remote-configuration document, measured from loading the scene to CallbackWhenLoadGameDone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "core/game_manager.h"
#include "game/game_scenes.h"
#include "core/launch_options.h"
#include "core/time_sync.h"
#include "engine/engine.h"
#include "engine/files.h"

namespace {

// Answers every request at the next frame with a fixed date, so no request leaves the machine.
class DateOnlyWebClient : public engine::WebClient {
 public:
  explicit DateOnlyWebClient(engine::Engine& e) : engine_(e) {}
  void Send(engine::WebRequest, std::function<void(const engine::WebResponse&)> done) override {
    // Posting rather than calling done here means Send returns before its caller's callback runs;
    // the callback moves into the closure because it must outlive this call.
    engine_.dispatcher().Post([done = std::move(done)] {
      engine::WebResponse r;
      r.ok = true;
      r.status = 200;
      r.headers["date"] = "Sun, 10 Mar 2024 12:00:00 GMT";
      done(r);
    });
  }

 private:
  engine::Engine& engine_;
};

constexpr const char* kRemoteConfig = R"({
  "config_game": {"iap_timeout": 12, "enable_debug_console": false},
  "config_profile": {"lowFPS": 20, "medFPS": 45},
  "VitalManageConfig": {"EnableVitalManage": true, "DeviceModels": ["Note 8"],
                        "Medium": {"QualityLevel": 3, "TargetFrameRate": 60}}
})";

void BootOnce(benchmark::State& state, bool online) {
  const std::string dir = std::filesystem::temp_directory_path().string() + "/cavolta_bench_startup";
  // The document lies beside the data folder, not in it, since each iteration deletes that folder
  // whole.
  const std::string remote = dir + "-remote.json";
  engine::files::WriteFileAtomic(remote, kRemoteConfig);
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    engine::files::EnsureDirectory(dir);
    // The options are global to the process, so they start from defaults each time and must be set
    // before the engine boots.
    LaunchOptions::Current() = LaunchOptions{};
    LaunchOptions::Current().offline = !online;
    if (online) LaunchOptions::Current().remoteConfigFile = remote;
    TimeSync::Invalidate();
    state.ResumeTiming();

    // The engine lives inside the timed part of the iteration, so its construction and its
    // teardown at the closing brace count towards the result.
    engine::Engine e(engine::EngineOptions{.dataDir = dir});
    e.network().SetReachable(online);
    e.SetWebClient(std::make_unique<DateOnlyWebClient>(e));
    RegisterGameScenes(e);
    e.scenes().LoadScene(kGameSceneName);
    bool done = false;
    // Added after LoadScene but before the first Step, so the flag is in place before any frame
    // runs.
    GameManager::Instance()->CallbackWhenLoadGameDone.Add([&done] { done = true; });
    frames = 0;
    // The cap is 3600 steps of 1/60 s, one simulated minute, so a boot that never finishes cannot
    // hang the run.
    while (!done && frames < 60 * 60) {
      e.Step(1.0 / 60);
      ++frames;
    }
    if (!done) state.SkipWithError("start-up did not finish");
  }
  // The count restarts with each boot, so this reports the last boot's frames, not a sum.
  state.counters["frames"] = frames;
  // Benchmarks later in the same process would otherwise inherit the offline flag or the remote
  // document's path.
  LaunchOptions::Current() = LaunchOptions{};
}

void BM_StartupFreshOffline(benchmark::State& state) { BootOnce(state, false); }
void BM_StartupFreshRemoteConfig(benchmark::State& state) { BootOnce(state, true); }

BENCHMARK(BM_StartupFreshOffline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupFreshRemoteConfig)->Unit(benchmark::kMillisecond);

}  // namespace
