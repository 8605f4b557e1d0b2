#pragma once
// A headless engine with a player state and a pinned device clock (UTC zone), for the daily
// features: the time server is the local stand-in, off the network unless a test connects it.
#include <gtest/gtest.h>

#include <memory>

#include "core/date_time.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/launch_options.h"
#include "engine/engine.h"
#include "sdk/time_server.h"

class DailyFixture : public ::testing::Test {
 protected:
  // 2026-03-10T10:00:00Z.
  static constexpr std::int64_t kStartMicros = 1773136800LL * 1000000;

  DailyFixture() {
    engine.clock().Freeze(kStartMicros);
    engine.clock().SetFixedZoneOffset(0);
    engine.network().SetReachable(false);
    LaunchOptions::Current() = LaunchOptions{};
    LaunchOptions::Current().timeServer = server;
    game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    game->SetEnabled(false);  // no start-up here
    state.Init("1.0.0");
    game->GameState = &state;
    state.Progress = 2;
  }
  ~DailyFixture() override {
    game->GameState = nullptr;
    LaunchOptions::Current() = LaunchOptions{};
  }

  // Moves the device clock (and the stand-in's network time with it).
  void Advance(double seconds) { engine.clock().Advance(seconds); }
  static constexpr double kDay = 24 * 3600;

  std::shared_ptr<sdk::LocalTimeServer> server = std::make_shared<sdk::LocalTimeServer>();
  engine::Engine engine;
  GameState state;
  GameManager* game = nullptr;
};
