// The main screen's per-frame offer answers against their plain rules, for every input they read.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "engine/engine.h"
#include "progression/game_tutorial_manager.h"
#include "ui/main_menu.h"

namespace {

struct MainMenuOffersTest : ::testing::Test {
  engine::Engine engine;
  GameState state;
  GameManager* game = nullptr;
  MainMenu* screen = nullptr;

  MainMenuOffersTest() {
    engine::GameObject* entry = engine::GameObject::Create("GameManager");
    entry->SetActive(false);
    game = entry->AddComponent<GameManager>();
    GameManager::SetInstance(game);
    state.Init("1.0.0");
    game->GameState = &state;
    screen = engine::GameObject::Create("MainMenu")->AddComponent<MainMenu>();
  }
  ~MainMenuOffersTest() override {
    game->GameState = nullptr;
    GameManager::SetInstance(nullptr);
  }
};

// The random offer opens after the instant-money tutorial while its switch is on (on by default),
// after the level-up tutorial otherwise or without a tutorial manager.
TEST_F(MainMenuOffersTest, TheRandomOfferOpensAfterTheTutorialItsSwitchNames) {
  enum class Switch { None, Unlisted, On, Off };
  GameTutorialManager* tutorial = nullptr;
  for (Switch sw : {Switch::None, Switch::Unlisted, Switch::On, Switch::Off}) {
    if (sw != Switch::None && !tutorial)
      tutorial = engine::GameObject::Create("GameTutorialManager")->AddComponent<GameTutorialManager>();
    if (tutorial) {
      tutorial->NewTutorialConfigItemLst.clear();
      if (sw == Switch::On || sw == Switch::Off)
        tutorial->NewTutorialConfigItemLst.push_back({"InstanceMoneyTutorial", sw == Switch::On});
    }
    for (bool instanceMoneyDone : {false, true})
      for (bool levelUpDone : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "switch " << static_cast<int>(sw) << ", instant money "
                                          << instanceMoneyDone << ", level-up " << levelUpDone);
        state.ClearAllNewTutorialList();
        if (instanceMoneyDone) state.SaveTutorialProgress(NewTutorialName::InstanceMoneyTutorial);
        if (levelUpDone) state.SaveTutorialProgress(NewTutorialName::LevelUpTutorial);
        const bool switchOn = sw == Switch::Unlisted || sw == Switch::On;
        EXPECT_EQ(screen->IsRandomSponsorShouldActive(), switchOn ? instanceMoneyDone : levelUpDone);
      }
  }
}

}  // namespace
