// One idle training-room frame with the ad policy and both ad networks running (loaded ads, the
// queue, the counters, the bidding network's ads ticking), against the same frame with no ad
// network at all. The ratio of the two is the ads' frame cost (docs/performance.md).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/launch_options.h"
#include "core/time_sync.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/web.h"
#include "game/game_scenes.h"
#include "room/game_room_manager.h"

namespace {

// Web requests (network time) answer nothing, so the measured frames do no network work.
struct SilentWeb : engine::WebClient {
  void Send(engine::WebRequest, std::function<void(const engine::WebResponse&)>) override {}
};

void IdleRoomFrame(benchmark::State& state, bool withAds) {
  const std::string dir = std::filesystem::temp_directory_path().string() + "/cavolta_bench_ads";
  std::filesystem::remove_all(dir);
  engine::files::EnsureDirectory(dir);
  const std::string config = dir + "/remote.json";
  engine::files::WriteFileAtomic(config, R"({"config_bigo_bidding": {"BigoBiddingEnable": true,
      "BigoBiddingEnable_Banner": true, "BigoBiddingEnable_IS": true, "BigoBiddingEnable_RW": true,
      "App_ID_Android": "bench-app"}, "config_banner": {"BannerMainScreen": true}})");
  LaunchOptions::Current() = LaunchOptions{};
  LaunchOptions::Current().remoteConfigFile = config;
  TimeSync::Invalidate();
  engine::Engine e(engine::EngineOptions{.dataDir = dir});
  e.SetWebClient(std::make_unique<SilentWeb>());
  RegisterGameScenes(e);
  e.scenes().LoadScene(kGameSceneName);
  GameAdsManager* ads = GameAdsManager::Instance();
  if (!ads) {
    state.SkipWithError("no ad policy in the game scene");
    return;
  }
  if (!withAds) ads->maxApplovinSupport = ads->bigoSupport = false;
  bool done = false;
  GameManager::Instance()->CallbackWhenLoadGameDone.Add([&done] { done = true; });
  for (int i = 0; !done && i < 60 * 60; ++i) e.Step(1.0 / 60);
  if (!done || !GameRoomManager::Instance() || !GameRoomManager::Instance()->IsRoomSceneLoaded()) {
    state.SkipWithError("the training room did not finish loading");
    return;
  }
  e.RunFor(10);  // the networks start, the first ads load
  if (withAds && !(ads->IsRewardedReady() && ads->IsInterstitialReady() && ads->Bigo())) {
    state.SkipWithError("the ads did not load");
    return;
  }
  for (auto _ : state) e.Step(1.0 / 60);
  LaunchOptions::Current() = LaunchOptions{};
}

void BM_IdleRoomFrameWithAds(benchmark::State& state) { IdleRoomFrame(state, true); }
void BM_IdleRoomFrameWithoutAds(benchmark::State& state) { IdleRoomFrame(state, false); }

BENCHMARK(BM_IdleRoomFrameWithoutAds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleRoomFrameWithAds)->Unit(benchmark::kMicrosecond);

}  // namespace
