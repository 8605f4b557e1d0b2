// The settings popup: what Display shows, and the switches moving one frame after a press.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/hb_asset_loader.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "ui/menu_manager.h"
#include "ui/setting_menu.h"

namespace {

using engine::GameObject;

// Opens the settings popup through the hub, the way the game does, and gives each test a menu
// whose switches have already settled.
struct SettingMenuTest : ::testing::Test {
  engine::Engine engine_;
  GameState state_;
  SettingMenu* menu = nullptr;

  void SetUp() override {
    state_.Init("1.0.0");
    SettingMenu::RegisterTemplate(engine_);
    MenuManager* hub = nullptr;
    GameManager* gm = nullptr;
    {
      engine::BuildScope build;
      gm = GameObject::Create("gm")->AddComponent<GameManager>();
      GameObject::Create("HBAssetLoader")->AddComponent<HBAssetLoader>();
      hub = GameObject::Create("hub")->AddComponent<MenuManager>();
    }
    // Only the entry component's state is needed here, not its start-up sequence.
    gm->SetEnabled(false);
    // The state is connected before the popup is displayed, since the popup shows and toggles the
    // settings kept there.
    gm->GameState = &state_;
    hub->DisplaySettingPopup();
    menu = hub->GetSettingPopup();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use menu without
    // checking it.
    ASSERT_NE(menu, nullptr);
    engine_.RunFrames(1);
  }
  static float Value(const engine::Ref<engine::Slider>& s) { return s->value(); }
};

TEST_F(SettingMenuTest, DisplayHidesRestoreAndShowsTheSwitchesOneFrameLater) {
  EXPECT_FALSE(menu->btnRestore->activeSelf());
  EXPECT_FALSE(menu->btnDataPrivacyUMP->gameObject().activeSelf());  // no consent form to offer
  // A switch is a slider: its maximum means on and its minimum means off.
  EXPECT_FLOAT_EQ(Value(menu->music), menu->music->maxValue());
  EXPECT_EQ(menu->soundState->text, "ON");
}

TEST_F(SettingMenuTest, EachPressTogglesOneSettingAndItsSwitchFollowsAFrameLater) {
  menu->SoundClicked();
  EXPECT_FALSE(state_.SoundSetting());
  EXPECT_TRUE(state_.MusicSetting());
  EXPECT_FLOAT_EQ(Value(menu->sound), menu->sound->maxValue());  // not yet
  engine_.RunFrames(1);
  EXPECT_FLOAT_EQ(Value(menu->sound), menu->sound->minValue());
  EXPECT_FLOAT_EQ(Value(menu->music), menu->music->maxValue());

  menu->VibrationClicked();
  // Three presses fall into one frame. The settings change with each press, while the switches
  // catch up once and show only the final values.
  menu->MusicClicked();
  menu->MusicClicked();
  engine_.RunFrames(1);
  EXPECT_FALSE(state_.VibrationSetting());
  EXPECT_TRUE(state_.MusicSetting());  // off and on again ends where it started
  EXPECT_EQ(menu->vibrationState->text, "OFF");
  EXPECT_EQ(menu->musicState->text, "ON");
}

// SetUp runs a single frame, so the popup is still inside its input delay when OnBack is called.
TEST_F(SettingMenuTest, BackClosesEvenDuringTheInputDelay) {
  int closes = 0;
  menu->OnPopupClose.Add([&] { ++closes; });
  menu->OnBack();
  engine_.RunFrames(2);
  // The close event is raised once, and the popup is inactive after the two frames.
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(menu->gameObject().activeSelf());
}

}  // namespace
