// The main screen through the driver, on a fresh data folder: the tab bar routes between Home and
// the tab popups, locked tabs show their hint, and the settings switches survive a restart.
#include <gtest/gtest.h>


#include <nlohmann/json.hpp>

#include "app/driver.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "engine/files.h"
#include "engine/find.h"
#include "engine/ui/text.h"
#include "shop/shop_popup_model.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"
#include "ui/menu_tab_btn_ui_handler.h"
#include "support/scenario_test.h"
#include "ui/popup_menu.h"

namespace {

// Plays the game through text commands and checks three things: what the driver prints, the live
// singletons and the save file. Each test builds a driver over the fixture's shared streams, boots
// it with Boot, then alternates Run with checks and ends with Quit. Output reads one command's
// print from the shared out stream, while Route and Selected ask the MainMenu instance directly.
// Boot has to come first, because those two dereference that instance without a check.
struct MainScreenScenario : ScenarioTest {
  // Boots as `cavolta run` does, with, when asked, plain
  // popups standing in for the tab screens that their own features build.
  void Boot(cavolta::Driver& driver, bool withTabPopups) {
    Start(driver);
    if (withTabPopups)
      for (const char* name : {"ShopPopupModel", "EquipmentPopup", "BattlePassEventPopup", "MiniGamesPopupModel"})
        driver.engine().resources().RegisterTemplate(std::string("Prefabs/Popup/") + name, [name](engine::GameObject& root) {
          root.AddComponent<PopupMenu>();
          engine::GameObject::Create("Title", &root)->AddComponent<engine::Text>()->SetText(name);
        });
    Run(driver, {"wait 3"});
  }

  // Empties the shared stream before running the line, so the result holds that command's print
  // alone. Whatever out held before is lost, so keep an earlier result in a string if it is still
  // needed.
  std::string Output(cavolta::Driver& driver, const std::string& line) {
    out.str("");
    Run(driver, {line});
    return out.str();
  }

  // A missing file gives an empty object, so value() falls back to its default. Unparsable text
  // gives a discarded value instead of a parse exception, and value() on that throws.
  nlohmann::json SavedState() const {
    const auto text = engine::files::ReadFile(engine::files::Join(dir, "game-save.json"));
    if (!text) return nlohmann::json::object();
    return nlohmann::json::parse(*text, nullptr, false);
  }

  static MenuTabRoute Route() { return MainMenu::Instance()->currentOpenRoute; }
  static bool Selected(MenuTabRoute route) { return MainMenu::Instance()->GetTabMenuBtn(route)->IsSelected(); }
};

TEST_F(MainScreenScenario, TabButtonsRouteTheMainScreenAndLockedTabsShowTheirHint) {
  cavolta::Driver driver(Options(), out, err);
  Boot(driver, /*withTabPopups=*/true);
  EXPECT_EQ(Route(), MenuTabRoute::Home);
  EXPECT_TRUE(Selected(MenuTabRoute::Home));
  const std::string home = Output(driver, "ui");
  for (const char* tab : {"BtnShop", "BtnEquipment", "BtnHome", "BtnTournament", "BtnMiniGames"})
    EXPECT_NE(home.find(std::string("[button] Canvas/MainScreen/Bottom/Footer/") + tab), std::string::npos) << home;

  // The shop opens above the room and closes again with its own tab.
  Run(driver, {"click BtnShop"});
  EXPECT_EQ(Route(), MenuTabRoute::Shop);
  EXPECT_TRUE(Selected(MenuTabRoute::Shop));
  EXPECT_FALSE(Selected(MenuTabRoute::Home));
  const std::string shop = Output(driver, "ui");
  EXPECT_NE(shop.find("ShopPopupModel(Clone)"), std::string::npos) << shop;
  // The settings button drops out of the readout while the shop is open, which makes it a handy
  // sign of whether the main screen is uncovered.
  EXPECT_EQ(shop.find("[button] Canvas/MainScreen/BtnSettings"), std::string::npos) << shop;
  Run(driver, {"click BtnShop", "frames 2"});
  // Closing the shop by its own tab leaves the route at None, although the Home button is the
  // selected one. The locked presses below start from this None and must leave it unchanged.
  EXPECT_EQ(Route(), MenuTabRoute::None);
  EXPECT_TRUE(Selected(MenuTabRoute::Home));
  EXPECT_EQ(Output(driver, "ui").find("ShopPopupModel(Clone)"), std::string::npos);

  // At level 1 the other tabs are locked: a press shows the level hint for a second, no route opens.
  struct Locked {
    const char* button;
    const char* hint;
  };
  for (const Locked l : {Locked{"BtnEquipment", "Unlock at lv.3"}, Locked{"BtnTournament", "Unlock at lv.6"},
                         Locked{"BtnMiniGames", "Unlock at lv.2"}}) {
    SCOPED_TRACE(l.button);
    Run(driver, {std::string("click ") + l.button});
    // The text command ends its print with a newline, so the expected hint needs one too.
    EXPECT_EQ(Output(driver, std::string("text ") + l.button + "/UnlockHint/Text"), std::string(l.hint) + "\n");
    EXPECT_EQ(Route(), MenuTabRoute::None);
    // Just over the hint's one second, so it has gone by the next readout.
    Run(driver, {"wait 1.1"});
    EXPECT_EQ(Output(driver, "ui").find(std::string(l.button) + "/UnlockHint"), std::string::npos);
  }

  // The shop is opened first so that Home has a tab to leave. Unlike a second press on the shop
  // tab, this ends on route Home, not None.
  Run(driver, {"click BtnShop", "click BtnHome", "frames 2"});
  EXPECT_EQ(Route(), MenuTabRoute::Home);
  EXPECT_TRUE(Selected(MenuTabRoute::Home));
  EXPECT_FALSE(Selected(MenuTabRoute::Shop));
  driver.Quit();
}

TEST_F(MainScreenScenario, WithoutTheShopsTemplateTheShopTabGoesBackHome) {
  cavolta::Driver driver(Options(), out, err);
  Boot(driver, /*withTabPopups=*/false);
  // The shop prepared at start-up goes, and its template holds no shop popup: the tab opens nothing.
  driver.engine().resources().RegisterTemplate("Prefabs/Popup/ShopPopupModel", [](engine::GameObject&) {});
  if (auto* shop = engine::FindObjectOfType<ShopPopupModel>(true)) engine::Destroy(&shop->gameObject());
  Run(driver, {"click BtnShop", "frames 2"});
  // Home, not the None that closing an opened shop leaves.
  EXPECT_EQ(Route(), MenuTabRoute::Home);
  EXPECT_TRUE(Selected(MenuTabRoute::Home));
  EXPECT_FALSE(Selected(MenuTabRoute::Shop));
  EXPECT_NE(Output(driver, "ui").find("[button] Canvas/MainScreen/BtnSettings"), std::string::npos);
  driver.Quit();
}

TEST_F(MainScreenScenario, TheSettingsSwitchesSurviveARestart) {
  cavolta::Driver driver(Options(), out, err);
  Boot(driver, /*withTabPopups=*/false);
  Run(driver, {"click BtnSettings", "frames 2"});
  for (const char* sw : {"Music", "Sound", "Vibration"})
    EXPECT_EQ(Output(driver, std::string("text SettingPopup(Clone)/") + sw + "/State"), "ON\n");
  // Two switches change and Sound stays on, so a mix-up between the settings would show in the
  // checks.
  Run(driver, {"click SettingPopup(Clone)/Music", "click SettingPopup(Clone)/Vibration", "frames 1"});
  EXPECT_EQ(Output(driver, "text SettingPopup(Clone)/Music/State"), "OFF\n");
  EXPECT_EQ(Output(driver, "text SettingPopup(Clone)/Sound/State"), "ON\n");
  EXPECT_EQ(Output(driver, "text SettingPopup(Clone)/Vibration/State"), "OFF\n");
  // The restore button never shows in the settings popup.
  EXPECT_EQ(Output(driver, "ui").find("SettingPopup(Clone)/Restore"), std::string::npos);
  Run(driver, {"click SettingPopup(Clone)/Close", "frames 2"});
  EXPECT_EQ(Output(driver, "ui").find("SettingPopup(Clone)"), std::string::npos);

  Run(driver, {"quit"});
  const nlohmann::json saved = SavedState();
  // Each default is the opposite of the expected value, so a missing key fails the check: without
  // _musicSetting, value() gives true where false is expected.
  EXPECT_EQ(saved.value("_musicSetting", true), false);
  EXPECT_EQ(saved.value("_soundSetting", false), true);
  EXPECT_EQ(saved.value("_vibrationSetting", true), false);
  Run(driver, {"start", "wait 3"});
  // Fetched after the restart, so the values come from the newly started game and not from the one
  // that was switched.
  const GameState* state = GameManager::Instance()->GameState;
  ASSERT_NE(state, nullptr);
  EXPECT_FALSE(state->MusicSetting());
  EXPECT_TRUE(state->SoundSetting());
  EXPECT_FALSE(state->VibrationSetting());
  Run(driver, {"click BtnSettings", "frames 2"});
  EXPECT_EQ(Output(driver, "text SettingPopup(Clone)/Music/State"), "OFF\n");
  EXPECT_EQ(Output(driver, "text SettingPopup(Clone)/Vibration/State"), "OFF\n");
  // Music and Vibration were already off, so this covers the remaining switch, and also a change
  // made after a restart.
  Run(driver, {"click SettingPopup(Clone)/Sound", "frames 1", "quit", "start", "wait 3"});
  EXPECT_FALSE(GameManager::Instance()->GameState->SoundSetting());
  driver.Quit();
}

}  // namespace
