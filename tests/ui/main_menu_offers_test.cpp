// The main screen's per-frame offer answers against their plain rules, for every input they read.
#include <gtest/gtest.h>

#include <vector>

#include <functional>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "engine/engine.h"
#include "engine/ui/slider.h"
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

// The offers' buttons are switched only when what decides them changed; each step changes one
// input (or switches a button behind the screen's back) and the buttons must read as the plain
// rule gives after the step's frames.
TEST_F(MainMenuOffersTest, TheOfferButtonsFollowEachInputFromFrameToFrame) {
  auto* ads = engine::GameObject::Create("GameAdsManager")->AddComponent<GameAdsManager>();
  auto* room = engine::GameObject::Create("GameRoomManager")->AddComponent<GameRoomManager>();
  FixedIncomeGenerator* generator = FixedIncomeGenerator::AddTo(*room, 100);
  for (NewTutorialName done : {NewTutorialName::ManualSpeedUpTutorial, NewTutorialName::AutoSpeedUpTutorial,
                               NewTutorialName::LevelUpTutorial})
    state.SaveTutorialProgress(done);
  // Built hidden, as the scene builds them.
  auto child = [](engine::GameObject* parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->SetActive(false);
    return go;
  };
  engine::GameObject* x2 = engine::GameObject::Create("X2");
  screen->_x2OfferContainer = x2;
  screen->_x2OfferContent = child(x2, "X2Offer");
  screen->_x2OfferOffline = child(x2, "X2Offline");
  screen->_x2AdsIcon = child(x2, "X2AdsIcon");
  engine::GameObject* autoTap = engine::GameObject::Create("AutoTap");
  screen->_autoTapOfferContainerV2 = autoTap;
  screen->_autoTapOfferContentV2 = child(autoTap, "AutoTapOffer");
  screen->_autoTapOfferContentOfflineV2 = child(autoTap, "AutoTapOffline");
  screen->_autoTapAdsIconV2 = child(autoTap, "AutoTapAdsIcon");
  engine::GameObject* random = engine::GameObject::Create("Random");
  screen->_randomOfferContainer = random;
  screen->_randomOfferContent = child(random, "RandomOffer");
  screen->_randomOfferContentOffline = child(random, "RandomOffline");
  screen->_randomOfferAdsUnableValue = child(random, "RandomUnable");
  screen->_randomOfferAdsIcon = child(random, "RandomAdsIcon");
  engine::Slider* countdown = child(random, "RandomProgress")->AddComponent<engine::Slider>();
  screen->_randomOfferProgress = countdown;
  game->LoadingStartGameFinished = true;
  ads->RWRandomShowIntervalCountDown = 10;

  auto on = [](const engine::Ref<engine::GameObject>& go) { return go->activeSelf(); };
  auto check = [&] {
    const bool online = engine.network().reachable();
    const bool available = online && state.TotalMoneyPerSecond() > 0;
    const bool free = state.IsGoldMembershipSubscriptionPurchased;
    EXPECT_EQ(on(screen->_x2OfferContent), available);
    EXPECT_EQ(on(screen->_x2OfferOffline), !available);
    EXPECT_EQ(on(screen->_x2AdsIcon), available && !free);
    EXPECT_EQ(on(screen->_autoTapOfferContentV2), available);
    EXPECT_EQ(on(screen->_autoTapOfferContentOfflineV2), !available);
    EXPECT_EQ(on(screen->_autoTapAdsIconV2), available && !free);
    const bool shown = ads->RWRandomShouldActive();
    EXPECT_EQ(on(screen->_randomOfferContent), shown && online);
    EXPECT_EQ(on(screen->_randomOfferContentOffline), !(shown && online));
    EXPECT_EQ(on(screen->_randomOfferAdsUnableValue), !shown || online);
    EXPECT_EQ(on(screen->_randomOfferAdsIcon), shown && online && !free);
    EXPECT_EQ(countdown->gameObject().activeSelf(), !shown);
    // The screen may update before the countdown moves in a frame: one frame's move apart at most.
    if (!shown) {
      EXPECT_NEAR(countdown->value(), ads->RWRandomShouldActivePercent(), 1.0 / 600 + 1e-5);
    }
  };
  struct Step {
    const char* name;
    std::function<void()> change;
    int frames;
  };
  for (const Step& step : std::vector<Step>{
           {"offline at the start", [&] { engine.network().SetReachable(false); }, 2},
           {"the connection back", [&] { engine.network().SetReachable(true); }, 1},
           {"a few quiet frames", [] {}, 3},
           {"the rewards turn free", [&] { state.IsGoldMembershipSubscriptionPurchased = true; }, 1},
           {"the buttons switched behind the screen's back",
            [&] {
              screen->_x2OfferOffline->SetActive(true);
              screen->_autoTapAdsIconV2->SetActive(true);
              screen->_randomOfferContent->SetActive(false);
            },
            1},
           {"the rewards need an ad again", [&] { state.IsGoldMembershipSubscriptionPurchased = false; }, 1},
           {"the income stops", [&] { generator->income = 0; }, 1},
           {"the income back", [&] { generator->income = 100; }, 1},
           {"the random offer taken: its countdown starts", [&] { ads->ResetRandomCountDown(); }, 1},
           {"the countdown runs on", [] {}, 30},
           {"a button switched while it counts", [&] { countdown->gameObject().SetActive(false); }, 1},
           {"the countdown crosses a second", [] {}, 60},
           // The ad manager shows the offer offline in its own update, after the screen's.
           {"the connection lost while it counts", [&] { engine.network().SetReachable(false); }, 2},
           {"the connection back once more", [&] { engine.network().SetReachable(true); }, 2},
       }) {
    SCOPED_TRACE(step.name);
    step.change();
    engine.RunFrames(step.frames);
    check();
  }
}

}  // namespace
