// The whole start-up of the game scene, from a fresh or an existing data folder.
#include "support/fake_ad_networks.h"
#include "ads/max_ads.h"
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_profile_manager.h"
#include "game/game_scenes.h"
#include "core/game_state.h"
#include "core/launch_options.h"
#include "core/save_manager.h"
#include "core/time_sync.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "services/game_analytics_manager.h"
#include "support/fake_remote_config_service.h"
#include "support/fake_web_client.h"
#include "ui/hb_loading_screen_hud.h"
#include "ui/menu_manager.h"

namespace {

// 2024-03-10 12:00:00 UTC, noon in the pinned zone, so "an hour later" stays on the same day.
constexpr std::int64_t kNoonMicros = 1710072000LL * 1000000;

std::string HttpDate(std::int64_t utcMicros) {
  // Whole seconds are all the header can carry, so the microseconds are cut off. gmtime_r keeps
  // the result in UTC whatever the machine's zone, and kNoonMicros gives a text ending in
  // "12:00:00 GMT".
  std::time_t t = static_cast<std::time_t>(utcMicros / 1000000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm);
  return buf;
}

// One launch of the game on a data folder: the engine, the scene list and the launch options.
struct Launch {
  std::unique_ptr<engine::Engine> engine;
  FakeWebClient* web = nullptr;
  // Raised by CallbackWhenLoadGameDone. It stays 0 when start-up never finishes, which is why the
  // tests assert 1 before they look at anything else.
  int doneCount = 0;

  Launch(const std::string& dataDir, std::int64_t clockMicros, bool online) {
    // TimeSync's state is static and outlives an engine, so it is dropped here and again in the
    // destructor; otherwise one launch could go on with the time of the launch before it.
    TimeSync::Invalidate();
    engine = std::make_unique<engine::Engine>(engine::EngineOptions{.dataDir = dataDir});
    engine->clock().Freeze(clockMicros);
    engine->clock().SetFixedZoneOffset(0);
    engine->network().SetReachable(online);
    web = &FakeWebClient::Install(*engine);
    // The web client's default answer carries the same instant as the frozen clock, so the network
    // time and the device time agree unless a test changes one of them.
    engine::WebResponse date;
    date.ok = true;
    date.status = 200;
    date.headers["date"] = HttpDate(clockMicros);
    web->SetDefault(date);
    RegisterGameScenes(*engine);
  }
  ~Launch() { TimeSync::Invalidate(); }

  // Loads the game scene and runs frames until start-up has finished (or a generous limit).
  void Boot(const std::function<void()>& beforeStart = nullptr) {
    engine->scenes().LoadScene(kGameSceneName);
    // Runs after LoadScene, when the scene's managers can be reached through Instance(), and
    // before the first Step, so a test can swap a service or add a callback before start-up uses
    // it.
    if (beforeStart) beforeStart();
    GameManager::Instance()->CallbackWhenLoadGameDone.Add([this] { ++doneCount; });
    // 60 * 30 steps of 1/60 second allow 30 seconds of game time. A start-up that hangs ends the
    // loop with doneCount at 0 and fails the test instead of blocking the run.
    for (int i = 0; i < 60 * 30 && doneCount == 0; ++i) engine->Step(1.0 / 60);
  }
  // Usable only once Boot has loaded the scene, as the manager is looked up on each call.
  GameManager& gm() { return *GameManager::Instance(); }
  GameState& state() { return *GameManager::Instance()->GameState; }
};

struct StartupFixture : ::testing::Test {
  std::string dir;
  void SetUp() override {
    // Process id and test name keep the folders of parallel runs and of different tests apart. A
    // test that launches several times reuses its folder, which is how the save and the cached
    // settings reach the next launch.
    dir = ::testing::TempDir() + "/startup_" + std::to_string(getpid()) + "_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A save left by an earlier run would turn a fresh start into a returning player's.
    std::filesystem::remove_all(dir);
    engine::files::EnsureDirectory(dir);
    LaunchOptions::Current() = LaunchOptions{};
  }
  // The options are global and can hold a fake service, so they are cleared for whatever test
  // follows.
  void TearDown() override { LaunchOptions::Current() = LaunchOptions{}; }

  std::string WriteConfig(const std::string& json) {
    const std::string path = dir + "/remote.json";
    engine::files::WriteFileAtomic(path, json);
    return path;
  }
};

// The loading bar's targets in the order they are set. An offline start and one whose services
// stay silent must both go through the same steps, so a skipped or repeated step fails the
// comparison.
const std::vector<float> kBarOrder{0.15f, 0.3f, 0.5f, 0.6f, 0.8f, 0.9f, 0.95f};

TEST_F(StartupFixture, AFreshOfflineStartRunsToItsEnd) {
  LaunchOptions::Current().offline = true;
  // Offline is set twice: the launch option above and the engine's network state here.
  Launch launch(dir, kNoonMicros, /*online=*/false);
  launch.Boot();
  ASSERT_EQ(launch.doneCount, 1);
  EXPECT_TRUE(launch.gm().LoadingStartGameFinished);
  EXPECT_FALSE(launch.gm().isLoadConfigOnline);
  auto* hud = HBLoadingScreenHUD::Instance();
  EXPECT_FALSE(hud->isShown());
  EXPECT_EQ(hud->loadingBarTargets(), kBarOrder);
  auto* analytics = GameAnalyticsManager::Instance();
  EXPECT_EQ(analytics->CountOf("game_start"), 1);  // sent offline as well
  EXPECT_EQ(analytics->CountOf("firstOpen"), 1);
  EXPECT_EQ(analytics->CountOf("first_time", "appsflyer"), 1);
  // Start-up itself clears the first-time mark and counts this open, so both are already changed
  // when the done callback arrives.
  EXPECT_FALSE(launch.state().IsFirstTime());
  EXPECT_EQ(launch.state().appOpenCounts, 1);
  EXPECT_EQ(engine::Engine::Current().time().targetFrameRate, 60);
}

TEST_F(StartupFixture, ARemoteValueReachesItsManagerIsCachedAndServesTheNextOfflineStart) {
  LaunchOptions::Current().remoteConfigFile = WriteConfig(R"({
    "config_profile": {"lowFPS": 20, "medFPS": 45},
    "config_game": {"iap_timeout": 12, "enable_debug_console": true, "enable_multi_touch": false}
  })");
  {
    // The inner scope destroys this launch before the second one is built on the same folder, so
    // the two engines never exist together.
    Launch launch(dir, kNoonMicros, /*online=*/true);
    launch.Boot();
    ASSERT_EQ(launch.doneCount, 1);
    EXPECT_TRUE(launch.gm().isLoadConfigOnline);
    EXPECT_EQ(GameProfileManager::Instance()->lowFPS(), 20);
    EXPECT_EQ(GameProfileManager::Instance()->medFPS(), 45);
    EXPECT_FLOAT_EQ(launch.gm()._iapTimeout, 12);
    EXPECT_TRUE(launch.gm().IsEnableDebugConsole);
    auto& settings = engine::Engine::Current().settings();
    EXPECT_EQ(settings.GetInt("GameProfileManager_lowFPS"), 20);
    // The document does not mention lowTargetDPI, so 300 is the manager's own default.
    EXPECT_EQ(settings.GetInt("GameProfileManager_lowTargetDPI"), 300);  // defaults are cached too
    EXPECT_FALSE(settings.HasKey("GameManager_enable_debug_console"));  // the player's file never decides it
    EXPECT_EQ(GameAnalyticsManager::Instance()->CountOf("game_start"), 1);  // sent online as well
  }
  // Resetting the options drops the configuration file as well. The 20 and the 12 expected below
  // can then come only from the settings the first launch cached.
  LaunchOptions::Current() = LaunchOptions{};
  LaunchOptions::Current().offline = true;
  Launch second(dir, kNoonMicros + 3600LL * 1000000, /*online=*/false);
  second.Boot();
  ASSERT_EQ(second.doneCount, 1);
  EXPECT_FALSE(second.gm().isLoadConfigOnline);
  EXPECT_EQ(GameProfileManager::Instance()->lowFPS(), 20);
  EXPECT_FLOAT_EQ(second.gm()._iapTimeout, 12);
  // A cached switch overrides the built-in one (multi-touch off); the console stays as the build has it.
  EXPECT_EQ(second.gm().IsEnableDebugConsole, GameManager::DebugConsoleInBuild);
  EXPECT_FALSE(engine::Engine::Current().platform().input.multiTouchEnabled);
}

TEST_F(StartupFixture, ABrokenDocumentLeavesTheDefaults) {
  // The text lacks its last closing brace. The whole document is refused, so lowFPS stays at 30
  // although the 20 stands complete before the break, and the configuration does not count as
  // loaded online even with the network up.
  LaunchOptions::Current().remoteConfigFile = WriteConfig(R"({"config_profile": {"lowFPS": 20)");
  Launch launch(dir, kNoonMicros, /*online=*/true);
  launch.Boot();
  ASSERT_EQ(launch.doneCount, 1);
  EXPECT_FALSE(launch.gm().isLoadConfigOnline);
  EXPECT_EQ(GameProfileManager::Instance()->lowFPS(), 30);
  EXPECT_FALSE(launch.gm().IsEnableDebugConsole);
  EXPECT_FALSE(launch.gm().IsCheatEnable);
}

TEST_F(StartupFixture, ServicesThatNeverAnswerDoNotHoldStartUp) {
  auto service = std::make_shared<FakeRemoteConfigService>();
  service->outcome = FakeRemoteConfigService::Outcome::NeverAnswers;
  LaunchOptions::Current().remoteConfigService = service;
  // Limits the wait for a silent service to two seconds, well within the 30 seconds Boot allows.
  LaunchOptions::Current().serviceWaitSeconds = 2;
  Launch launch(dir, kNoonMicros, /*online=*/true);
  launch.web->Never("");  // nor does the time server
  launch.Boot();
  ASSERT_EQ(launch.doneCount, 1);
  EXPECT_FALSE(launch.gm().isLoadConfigOnline);
  EXPECT_EQ(HBLoadingScreenHUD::Instance()->loadingBarTargets(), kBarOrder);
}

TEST_F(StartupFixture, AnAdNetworkThatNeverReportsDoesNotHoldStartUp) {
  auto service = std::make_shared<FakeRemoteConfigService>();
  LaunchOptions::Current().remoteConfigService = service;
  LaunchOptions::Current().serviceWaitSeconds = 2;
  Launch launch(dir, kNoonMicros, /*online=*/true);
  auto network = std::make_shared<FakeMediationAdsService>();
  // The network accepts the initialisation call and never reports back. The configuration service
  // does answer here, so isLoadConfigOnline is true and the ad network is the one being waited
  // for.
  network->answerInit = false;
  // The replacement has to happen in the hook: the ads manager exists only after the scene is
  // loaded, and start-up must find the fake in place.
  launch.Boot([network] { GameAdsManager::Instance()->mediationService = network; });
  ASSERT_EQ(launch.doneCount, 1);
  EXPECT_TRUE(launch.gm().isLoadConfigOnline);
  EXPECT_EQ(network->initCalls, 1);
  EXPECT_FALSE(MAXAds::MAXInitFinished);
  // The first loads were queued all the same.
  launch.engine->RunFor(2);
  EXPECT_EQ(GameAdsManager::Instance()->cachedAdsQueue().size(), 2u);
}

TEST_F(StartupFixture, ASecondStartCountsTheOpenAndKeepsOrResetsThePerDayCounters) {
  LaunchOptions::Current().offline = true;
  {
    Launch first(dir, kNoonMicros, /*online=*/false);
    first.Boot();
    ASSERT_EQ(first.doneCount, 1);
    // Values other than zero, so that a kept counter and a reset one can be told apart in the
    // later launches.
    first.state().AppOpenAdCountPerDay = 3;
    first.state().CatOfferTrialCountPerDay = 2;
    SaveManager::Instance()->SaveGame();
  }
  {
    // Noon plus three hours is 15:00 in the pinned zone, still the same day, so the open is
    // counted but the per-day counters stay.
    Launch sameDay(dir, kNoonMicros + 3 * 3600LL * 1000000, /*online=*/false);
    sameDay.Boot();
    ASSERT_EQ(sameDay.doneCount, 1);
    EXPECT_EQ(sameDay.state().appOpenCounts, 2);
    EXPECT_EQ(sameDay.state().AppOpenAdCountPerDay, 3);
    EXPECT_EQ(sameDay.state().CatOfferTrialCountPerDay, 2);
    EXPECT_EQ(GameAnalyticsManager::Instance()->CountOf("firstOpen"), 0);
    // Saves the open count of 2, from which the next launch reaches 3.
    SaveManager::Instance()->SaveGame();
  }
  // The next day, by the network date: the time that was compared is the one stored.
  const std::int64_t nextDay = kNoonMicros + 24 * 3600LL * 1000000;
  LaunchOptions::Current().offline = false;
  // 24 hours on and online, so the date comes from the web client's header. The new day sets both
  // per-day counters to zero while the open count goes on.
  Launch next(dir, nextDay, /*online=*/true);
  next.Boot();
  ASSERT_EQ(next.doneCount, 1);
  EXPECT_EQ(next.state().appOpenCounts, 3);
  EXPECT_EQ(next.state().AppOpenAdCountPerDay, 0);
  EXPECT_EQ(next.state().CatOfferTrialCountPerDay, 0);
  EXPECT_EQ(next.state().CurrentPlayingGameDate.Date(), TimeSync::GetOnlineTime().Date());
}

// A camera live before the room arrives: the room's training camera takes over with a blend, and
// the loading screen stays until the blend is over.
TEST_F(StartupFixture, TheLoadingScreenWaitsForTheCameraToStopBlending) {
  LaunchOptions::Current().offline = true;
  Launch launch(dir, kNoonMicros, /*online=*/false);
  // The starting values are failing ones: if a callback never runs, the times stay at -1 and the
  // blend flag stays true, and the checks below report it.
  double roomLoadedAt = -1, doneAt = -1;
  bool blendingAtTheEnd = true;
  launch.Boot([&] {
    engine::CameraBrain* brain = launch.gm().cameraBrain.Get();
    // ASSERT_NE leaves only this lambda, not the test. Boot would go on without the callbacks, and
    // the check on roomLoadedAt would then stop the test.
    ASSERT_NE(brain, nullptr);
    brain->defaultBlend = {engine::BlendStyle::EaseInOut, 6};
    // Without a camera already live, the room's camera would have nothing to blend from and the
    // six-second wait would not be exercised.
    engine::GameObject::Create("CM Opening")->AddComponent<engine::VirtualCamera>()->priority = 5;
    // brain is captured by value because it is a local of the enclosing lambda, which has returned
    // by the time this callback runs; the other captures belong to the test body and outlive Boot.
    launch.gm().CallbackWhenLoadGameDone.Add([&, brain] {
      doneAt = launch.engine->time().unscaledTime;
      blendingAtTheEnd = brain->IsBlending();
    });
    brain->cameraActivated.Add([&](engine::VirtualCamera* live, engine::VirtualCamera*) {
      if (live->gameObject().name() == "CM CamTrainning") roomLoadedAt = launch.engine->time().unscaledTime;
    });
  });
  ASSERT_EQ(launch.doneCount, 1);
  ASSERT_GT(roomLoadedAt, 0) << "the room's camera went live";
  EXPECT_FALSE(blendingAtTheEnd);
  // The 0.05 allows for three frames of 1/60 second between the camera's change and the moments at
  // which the times are taken.
  EXPECT_GE(doneAt - roomLoadedAt, 6 - 0.05);
  EXPECT_FALSE(HBLoadingScreenHUD::Instance()->isShown());
}

TEST(CheatList, NamesEachVersionExactly) {
  struct Case {
    const char* list;
    const char* version;
    bool enabled;
  };
  // Versions are compared as whole entries, with a space after the comma ignored. "1.3" is a
  // prefix of "1.3.0" and "1.1" of "1.10.0", so a plain substring search would wrongly enable
  // cheats for both.
  for (const Case c : {Case{"1.2.0,1.3.0", "1.3.0", true}, Case{"1.2.0, 1.3.0", "1.3.0", true},
                       Case{"1.2.0,1.3.0", "1.3.1", false}, Case{"1.3.0", "1.3", false},
                       Case{"1.10.0", "1.1", false}, Case{"", "1.0.0", false}}) {
    EXPECT_EQ(GameManager::CheatListNamesVersion(c.list, c.version), c.enabled) << c.list << " / " << c.version;
  }
}

}  // namespace
