#pragma once
// The ad policy on its own engine, over the scriptable mediation fake (or the local stand-ins),
// with a player state and no start-up: the per-frame work runs from the first frame.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "ads/game_ads_manager.h"
#include "core/game_config_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "engine/engine.h"
#include "support/fake_ad_networks.h"
#include "support/fake_remote_config_service.h"

struct AdsFixture : ::testing::Test {
  engine::Engine engine_;
  GameState state_;
  GameManager* gm_ = nullptr;
  GameAdsManager* ads_ = nullptr;
  std::shared_ptr<FakeMediationAdsService> max_ = std::make_shared<FakeMediationAdsService>();

  AdsFixture() {
    state_.Init("1.0.0");
    // The entry component only holds the state here: its start-up never runs.
    engine::GameObject* entry = engine::GameObject::Create("gm");
    entry->SetActive(false);
    gm_ = entry->AddComponent<GameManager>();
    gm_->GameState = &state_;
    gm_->LoadingStartGameFinished = true;
    GameManager::SetInstance(gm_);
    ads_ = engine::GameObject::Create("ads")->AddComponent<GameAdsManager>();
  }
  ~AdsFixture() override { GameManager::SetInstance(nullptr); }

  // Starts the policy over the fake (nullptr: the local stand-ins) and initialises its networks.
  void StartAds(bool overFake = true) {
    if (overFake) ads_->mediationService = max_;
    engine_.RunFrames(2);
    ads_->Init();
    engine_.RunFrames(2);
  }
  void Seconds(double s) { engine_.RunFor(s); }
  // Fetches `values` through a new configuration facade of the entry component.
  void FetchRemoteConfig(std::map<std::string, std::string> values) {
    remoteConfig_->values = std::move(values);
    bool reported = false;
    gm_->GameConfigManager = std::make_unique<GameConfigManager>([&reported](bool) { reported = true; }, remoteConfig_, 5);
    for (int i = 0; i < 600 && !reported; ++i) engine_.RunFrames(1);
    ASSERT_TRUE(reported);
  }
  std::shared_ptr<FakeRemoteConfigService> remoteConfig_ = std::make_shared<FakeRemoteConfigService>();
  // The beginning tutorial is behind the player (test-only shortcut).
  void FinishBeginningTutorial() {
    for (auto& user : state_.Users) user.TutorialViewed.push_back(TutorialStates::S9);
  }
};
