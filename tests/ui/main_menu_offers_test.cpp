// The main screen's per-frame offer answers against their plain rules, for every input they read.
#include <gtest/gtest.h>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "engine/engine.h"
#include "progression/game_tutorial_manager.h"
#include "room/game_room_manager.h"
#include "support/fixed_income_generator.h"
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

// The offers ask the income once an update; the double-income boost can end between the uses,
// and the random offer's amount is then the income without it, as asked after the frame.
TEST_F(MainMenuOffersTest, TheRandomOfferAmountFollowsTheBoostEndingDuringTheUpdate) {
  auto* ads = engine::GameObject::Create("GameAdsManager")->AddComponent<GameAdsManager>();
  auto* room = engine::GameObject::Create("GameRoomManager")->AddComponent<GameRoomManager>();
  FixedIncomeGenerator* generator = FixedIncomeGenerator::AddTo(*room, 100);
  // The auto-tap offer asks first, before the boost's countdown moves; the random offer after it.
  state.SaveTutorialProgress(NewTutorialName::AutoSpeedUpTutorial);
  state.SaveTutorialProgress(NewTutorialName::LevelUpTutorial);
  game->LoadingStartGameFinished = true;
  engine.RunFrames(1);
  struct Case {
    const char* name;
    double income;
    float boostLeft;
    double shownIncome;
  };
  for (const Case& c : {Case{"no boost", 100, 0, 100}, Case{"boost running on", 100, 30, 200},
                        Case{"boost ending this frame", 100, 0.001f, 100}, Case{"boost ending, no income", 0, 0.001f, 0},
                        Case{"boost running, income up", 250, 30, 500}}) {
    SCOPED_TRACE(c.name);
    generator->income = c.income;
    ads->x2Remaining = c.boostLeft;
    engine.RunFrames(1);
    EXPECT_EQ(screen->randomOfferAmount, ads->RandomOfferAmount());
    EXPECT_EQ(screen->randomOfferAmount, c.shownIncome * 90);
  }
}

}  // namespace
