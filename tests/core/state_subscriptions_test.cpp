/*
 * Checks when listeners attach to the game state and when they let go of it. WhenLoaded runs its
 * callback at once if the game manager already has a state, and otherwise waits for StateLoaded;
 * Listen then ties a handler to one event of that state until Reset or destruction. The fixture
 * plays the part of the loading game manager, and the last test follows the same path through a
 * real component, GameSoundManager.
 */
#include "core/state_subscriptions.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/game_manager.h"
#include "core/game_sound_manager.h"
#include "core/game_state.h"
#include "engine/engine.h"

namespace {

class StateSubscriptionsTest : public ::testing::Test {
 protected:
  StateSubscriptionsTest() {
    // A game manager that never starts: the test loads the state in its place.
    engine::GameObject* holder = engine::GameObject::Create("GameManager");
    holder->SetActive(false);
    gm = holder->AddComponent<GameManager>();
    GameManager::SetInstance(gm);
  }
  // The instance is static and would otherwise still point to this test's manager when the next
  // test begins.
  ~StateSubscriptionsTest() override { GameManager::SetInstance(nullptr); }

  void Load(GameState& state) {
    // The state is set before the event fires, so a listener that asks the manager for it during
    // the event finds it.
    gm->GameState = &state;
    gm->StateLoaded.Invoke(state);
  }

  engine::Engine engine_;
  GameManager* gm = nullptr;
};

TEST_F(StateSubscriptionsTest, AListenerThatStartsBeforeTheLoadAttachesOnceWhenTheStateIsLoaded) {
  GameState state;
  state.Init("1.0.0");
  StateSubscriptions subs;
  int attached = 0, paid = 0;
  subs.WhenLoaded([&](GameState& s) {
    ++attached;
    subs.Listen(s, &GameState::MoneyAdded, [&](bool, double) { ++paid; });
  });
  state.AddMoney(5, false, false);
  EXPECT_EQ(paid, 0);
  Load(state);
  // The second load must not attach a second handler, or the single payment below would be counted
  // twice.
  Load(state);
  EXPECT_EQ(attached, 1);
  state.AddMoney(5, false, false);
  EXPECT_EQ(paid, 1);
  subs.Reset();
  state.AddMoney(5, false, false);
  EXPECT_EQ(paid, 1);
  EXPECT_TRUE(state.MoneyAdded.Empty());
}

TEST_F(StateSubscriptionsTest, ALoadedStateAttachesAtOnceAndAStateGoneFirstIsNotReached) {
  auto state = std::make_unique<GameState>();
  gm->GameState = state.get();
  auto subs = std::make_unique<StateSubscriptions>();
  bool attached = false;
  subs->WhenLoaded([&](GameState& s) {
    attached = true;
    subs->Listen(s, &GameState::SettingChanged, [](PlayerSetting, bool) {});
  });
  EXPECT_TRUE(attached);
  EXPECT_EQ(state->SettingChanged.Count(), 1u);
  // The state goes away while the subscriptions still exist, which is the order under test.
  // State() must then report null.
  gm->GameState = nullptr;
  state.reset();
  EXPECT_EQ(subs->State(), nullptr);
  subs.reset();  // must not reach the destroyed state
}

TEST_F(StateSubscriptionsTest, WithoutAGameManagerNothingAttaches) {
  GameManager::SetInstance(nullptr);
  StateSubscriptions subs;
  bool attached = false;
  subs.WhenLoaded([&](GameState&) { attached = true; });
  EXPECT_FALSE(attached);
}

// The sound switches follow the loaded settings and every later change.
TEST_F(StateSubscriptionsTest, TheSoundSwitchesFollowTheLoadedSettingsAndEachChange) {
  auto* sound = engine::GameObject::Create("Sound")->AddComponent<GameSoundManager>();
  engine_.Step(1.0 / 60);  // its Start, before any state exists
  GameState state;
  state._musicSetting = false;
  Load(state);
  EXPECT_FALSE(sound->MusicEnabled());
  EXPECT_TRUE(sound->SfxEnabled());
  state.SetSoundSetting(false);
  state.SetMusicSetting(true);
  EXPECT_FALSE(sound->SfxEnabled());
  EXPECT_TRUE(sound->MusicEnabled());
  // Destroying the component has to take its handler off the state, which lives on longer here.
  engine::Destroy(&sound->gameObject());
  EXPECT_TRUE(state.SettingChanged.Empty());
}

}  // namespace
