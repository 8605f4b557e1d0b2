// The analytics manager's frame writes each local service's waiting lines in the first frame
// their oldest line has waited the flush pause for on the device clock, and no sooner: the
// services share one clock reading a frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/launch_options.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "services/game_analytics_manager.h"
#include "sdk/adjust_service.h"
#include "sdk/analytics_service.h"
#include "sdk/appsflyer_service.h"

namespace {

namespace fs = std::filesystem;

TEST(AnalyticsFrameFlushTest, EachServiceWritesOnTheFirstFrameItsOldestLineHasWaitedFor) {
  struct Case {
    const char* name;
    int adjustLineFrame;     // frames after the other two lines
    double clockMoveSeconds; // the device clock moved 10 frames after the lines (0: not)
  };
  const Case cases[] = {
      {"lines together", 0, 0},
      {"one line a second later", 60, 0},
      {"one line between frames of a pause", 97, 0},
      {"the clock moved past the pause", 30, 5},
      {"the clock moved, not past the pause", 0, 1},
      {"the clock moved back", 20, -2},
  };
  constexpr double kFlushSeconds = 3;  // the event files' pause
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = fs::temp_directory_path() / ("analytics_frame_flush_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string paths[] = {(dir / "a.jsonl").string(), (dir / "b.jsonl").string(), (dir / "c.jsonl").string()};
    {
      engine::Engine engine;
      engine.clock().Freeze(1'800'000'000'000'000);
      LaunchOptions::Current() = LaunchOptions{};
      auto analytics = std::make_shared<sdk::LocalAnalyticsService>(paths[0]);
      auto appsflyer = std::make_shared<sdk::LocalAppsflyerService>(paths[1]);
      auto adjust = std::make_shared<sdk::LocalAdjustService>(paths[2]);
      LaunchOptions::Current().analyticsService = analytics;
      LaunchOptions::Current().appsflyerService = appsflyer;
      LaunchOptions::Current().adjustService = adjust;
      engine::GameObject::Create("analytics")->AddComponent<GameAnalyticsManager>();
      engine.RunFrames(3);

      std::int64_t lineAt[3] = {};
      std::int64_t firstWritten[3] = {-1, -1, -1};
      std::vector<std::int64_t> readings;  // the device clock after each frame
      for (int frame = 0; frame < 600; ++frame) {
        const std::int64_t now = engine.clock().UtcNowMicros();
        if (frame == 0) {
          analytics->LogEvent("a", {});
          appsflyer->SendEvent("b", {});
          lineAt[0] = lineAt[1] = now;
        }
        if (frame == c.adjustLineFrame) {
          adjust->TrackEvent("c", {}, {});
          lineAt[2] = now;
        }
        if (frame == 10 && c.clockMoveSeconds != 0) engine.clock().Advance(c.clockMoveSeconds);
        engine.RunFrames(1);
        readings.push_back(engine.clock().UtcNowMicros());
        for (int i = 0; i < 3; ++i)
          if (firstWritten[i] < 0 && engine::files::Exists(paths[i])) firstWritten[i] = frame;
      }
      for (int i = 0; i < 3; ++i) {
        std::int64_t expected = -1;
        for (std::size_t f = 0; f < readings.size() && expected < 0; ++f)
          if (static_cast<double>(readings[f] - lineAt[i]) >= kFlushSeconds * 1e6 && static_cast<int>(f) >= (i == 2 ? c.adjustLineFrame : 0))
            expected = static_cast<std::int64_t>(f);
        EXPECT_EQ(firstWritten[i], expected) << paths[i];
      }
      LaunchOptions::Current() = LaunchOptions{};
    }
    fs::remove_all(dir);
  }
}

// A service whose tick does not tell when it next has work is ticked every frame, whatever the
// local ones beside it wait for.
TEST(AnalyticsFrameFlushTest, AServiceThatDoesNotTellIsTickedEveryFrame) {
  struct TickCounting : sdk::LocalAdjustService {
    TickCounting() : sdk::LocalAdjustService("") {}
    void Tick(sdk::ServiceFrameClock&) override { ++ticks; }
    int ticks = 0;
  };
  engine::Engine engine;
  engine.clock().Freeze(1'800'000'000'000'000);
  LaunchOptions::Current() = LaunchOptions{};
  auto analytics = std::make_shared<sdk::LocalAnalyticsService>("");
  auto counting = std::make_shared<TickCounting>();
  LaunchOptions::Current().analyticsService = analytics;
  LaunchOptions::Current().appsflyerService = std::make_shared<sdk::LocalAppsflyerService>("");
  LaunchOptions::Current().adjustService = counting;
  engine::GameObject::Create("analytics")->AddComponent<GameAnalyticsManager>();
  engine.RunFrames(2);
  const int before = counting->ticks;
  EXPECT_GT(before, 0);
  analytics->LogEvent("a", {});
  engine.RunFrames(50);
  EXPECT_GT(analytics->file().pendingBytes(), 0u);  // the local line waits its pause meanwhile
  engine.RunFrames(250);
  EXPECT_EQ(analytics->file().pendingBytes(), 0u);
  EXPECT_EQ(counting->ticks, before + 300);
  LaunchOptions::Current() = LaunchOptions{};
}

}  // namespace
