#pragma once
// An engine with a fresh player state behind an inactive game manager, for the fights' screens.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "engine/engine.h"

struct PlayerStateFixture : ::testing::Test {
  engine::Engine engine_;
  GameState state_;

  PlayerStateFixture() {
    state_.Init("1.0.0");
    engine::GameObject* go = engine::GameObject::Create("GameManager");
    go->SetActive(false);
    auto* gm = go->AddComponent<GameManager>();
    GameManager::SetInstance(gm);
    gm->GameState = &state_;
  }
  ~PlayerStateFixture() override { GameManager::SetInstance(nullptr); }
};
