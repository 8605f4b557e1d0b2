#pragma once
// The analytics manager on its own engine, over the recording services and the mediation fake,
// with a player state and no start-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/launch_options.h"
#include "engine/engine.h"
#include "services/game_analytics_manager.h"
#include "support/fake_ad_networks.h"
#include "support/recording_analytics.h"

class AnalyticsFixture : public ::testing::Test {
 protected:
  AnalyticsFixture() {
    LaunchOptions::Current() = LaunchOptions{};
    LaunchOptions::Current().analyticsService = rec_.analytics;
    LaunchOptions::Current().appsflyerService = rec_.appsflyer;
    LaunchOptions::Current().adjustService = rec_.adjust;
    LaunchOptions::Current().messagingService = rec_.messaging;
    state_.Init("1.0.0");
    state_.UserDeviceId = "device-1";
    engine::BuildScope build;
    // The entry component only holds the state here: its start-up never runs.
    engine::GameObject* entry = engine::GameObject::Create("gm");
    entry->SetActive(false);
    gm_ = entry->AddComponent<GameManager>();
    gm_->LoadingStartGameFinished = true;
    GameManager::SetInstance(gm_);
    ads_ = engine::GameObject::Create("ads")->AddComponent<GameAdsManager>();
    analytics_ = engine::GameObject::Create("analytics")->AddComponent<GameAnalyticsManager>();
  }
  ~AnalyticsFixture() override {
    GameManager::SetInstance(nullptr);
    LaunchOptions::Current() = LaunchOptions{};
  }
  void SetUp() override {
    gm_->GameState = &state_;
    ads_->mediationService = max_;
    engine_.RunFrames(2);
    if (startAds_) ads_->Init();  // the mediation network's start registers the services
    engine_.RunFrames(2);
    rec_.calls.clear();
  }
  // The parameter names of the last event the analytics service got.
  std::vector<std::string> LastNames() const {
    std::vector<std::string> out;
    const RecordedCall last = Last();
    for (const auto& [k, v] : last.parameters) out.push_back(k);
    return out;
  }
  RecordedCall Last() const { return rec_.Of("analytics", "event").back(); }

  RecordingAnalytics rec_;
  engine::Engine engine_;
  GameState state_;
  GameManager* gm_ = nullptr;
  GameAdsManager* ads_ = nullptr;
  GameAnalyticsManager* analytics_ = nullptr;
  std::shared_ptr<FakeMediationAdsService> max_ = std::make_shared<FakeMediationAdsService>();
  bool startAds_ = true;
};

