// The main screen's tab routing over the real frame (tab bar, footer, layers) with plain tab
// popups: new route, same route, return from a scene, a route whose popup does not open.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/hb_asset_loader.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "fights/battle_pass_popup_menu.h"
#include "fights/game_mini_manager.h"
#include "ui/main_menu.h"
#include "ui/main_screen_builder.h"
#include "ui/menu_manager.h"
#include "ui/menu_tab_btn_ui_handler.h"
#include "ui/popup_menu.h"
#include "ui/top_and_footer_view.h"

namespace {

using engine::GameObject;

struct RoutingTest : ::testing::Test {
  engine::Engine engine_;
  MenuManager* hub = nullptr;
  MainMenu* screen = nullptr;
  GameMiniManager* host = nullptr;
  engine::CanvasGroup* layer = nullptr;
  engine::Camera* camera = nullptr;
  GameObject* settingsButton = nullptr;

  void Build(std::initializer_list<const char*> tabPopups) {
    for (const char* name : tabPopups) {
      // The battle pass opens only as its own screen.
      const bool battlePass = std::string_view(name).starts_with("BattlePass");
      engine_.resources().RegisterTemplate(std::string("Prefabs/Popup/") + name, [battlePass](GameObject& root) {
        if (battlePass)
          root.AddComponent<BattlePassPopupMenu>();
        else
          root.AddComponent<PopupMenu>();
      });
    }
    GameObject::Create("HBAssetLoader")->AddComponent<HBAssetLoader>();
    host = GameObject::Create("GameMiniManager")->AddComponent<GameMiniManager>();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    camera = cameraObject->AddComponent<engine::Camera>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    hub = GameObject::Create("MenuManager", canvas)->AddComponent<MenuManager>();
    GameObject* popups = GameObject::Create("Popups", canvas);
    hub->popupTransform = popups;
    {
      engine::BuildScope build;
      BuildMainScreenFrame(canvas);
    }
    screen = MainMenu::Instance();
    ASSERT_NE(screen, nullptr);
    layer = GameObject::Create("Layer", &screen->gameObject())->AddComponent<engine::CanvasGroup>();
    screen->canvasGroups.push_back(layer);
    settingsButton = &screen->transform().Find("BtnSettings")->gameObject();
    hub->InitFullScreenMenuPopups();
    screen->LoadingStartGame();
    engine_.RunFrames(2);
  }

  MenuTabBtnUiHandler* Tab(MenuTabRoute route) const { return screen->GetTabMenuBtn(route); }
  void Press(MenuTabRoute route) {
    Tab(route)->OnBtnSelected();
    engine_.RunFrames(2);
  }
  void ExpectHome(MenuTabRoute route = MenuTabRoute::Home) {
    EXPECT_EQ(screen->currentOpenRoute, route);
    EXPECT_TRUE(Tab(MenuTabRoute::Home)->IsSelected());
    EXPECT_TRUE(settingsButton->activeSelf());
    EXPECT_FLOAT_EQ(layer->alpha, 1);
    EXPECT_TRUE(camera->enabled());
  }
};

TEST_F(RoutingTest, TheStartSelectsHomeAndTabsOpenAndCloseTheirPopups) {
  Build({"ShopPopupModel", "EquipmentPopup", "BattlePassEventPopup", "MiniGamesPopupModel"});
  ExpectHome();
  EXPECT_EQ(screen->previousOpenRoute, MenuTabRoute::Home);

  Press(MenuTabRoute::Shop);
  EXPECT_EQ(screen->currentOpenRoute, MenuTabRoute::Shop);
  EXPECT_TRUE(hub->IsShopOpen());
  EXPECT_TRUE(Tab(MenuTabRoute::Shop)->IsSelected());
  EXPECT_FALSE(Tab(MenuTabRoute::Home)->IsSelected());
  EXPECT_FALSE(settingsButton->activeSelf());
  EXPECT_FLOAT_EQ(layer->alpha, 0);
  EXPECT_FALSE(camera->enabled());

  // Another tab: the shop closes first (its close event runs), then equipment opens.
  Press(MenuTabRoute::Equipment);
  EXPECT_EQ(screen->currentOpenRoute, MenuTabRoute::Equipment);
  EXPECT_FALSE(hub->IsShopOpen());
  EXPECT_TRUE(hub->IsEquipmentOpen());
  EXPECT_FALSE(Tab(MenuTabRoute::Shop)->IsSelected());
  EXPECT_TRUE(Tab(MenuTabRoute::Equipment)->IsSelected());

  // The same tab again closes it: route None, Home selected, camera and layers back.
  Press(MenuTabRoute::Equipment);
  EXPECT_FALSE(hub->IsEquipmentOpen());
  ExpectHome(MenuTabRoute::None);

  Press(MenuTabRoute::MiniGames);
  EXPECT_TRUE(hub->IsMiniGamesPopupOpen());
  Press(MenuTabRoute::Home);
  EXPECT_FALSE(hub->IsMiniGamesPopupOpen());
  ExpectHome();

  Press(MenuTabRoute::Tournament);
  EXPECT_EQ(screen->currentOpenRoute, MenuTabRoute::Tournament);
  EXPECT_TRUE(hub->IsBattlePassOpen());
}

TEST_F(RoutingTest, ATabWhosePopupCannotOpenGoesBackHome) {
  // The main screen's frame brings the Minigames popup's template; the others are missing here.
  Build({"ShopPopupModel"});
  for (MenuTabRoute route : {MenuTabRoute::Equipment, MenuTabRoute::Tournament}) {
    SCOPED_TRACE(static_cast<int>(route));
    Press(route);
    ExpectHome();
    EXPECT_FALSE(Tab(route)->IsSelected());
    EXPECT_EQ(screen->CurrentSelectedTabMenuBtn(), nullptr);
  }
  // Offline the shop shows its alert instead of the shop, and the route does not stay on Shop.
  engine_.network().SetReachable(false);
  screen->OpenTabMenu(Tab(MenuTabRoute::Shop), MenuTabRoute::Shop, MainMenu::PopupOpenFrom::TabMenu, nullptr, false);
  ExpectHome();
}

TEST_F(RoutingTest, TheBattlePassEventSwitchedOffOpensNothingAndTheRouteReturnsHome) {
  Build({"BattlePassEventPopup", "BattlePassPopup"});
  host->isBattlePassEvent = false;
  Press(MenuTabRoute::Tournament);
  ExpectHome();
  EXPECT_FALSE(hub->IsBattlePassOpen());
  // A second tap takes the new-route path again rather than a dead same-route one.
  host->isBattlePassEvent = true;
  Press(MenuTabRoute::Tournament);
  EXPECT_EQ(screen->currentOpenRoute, MenuTabRoute::Tournament);
  EXPECT_TRUE(hub->IsBattlePassOpen());
}

TEST_F(RoutingTest, AReturnFromASceneReopensTheTabWithTheRoomVisible) {
  Build({"MiniGamesPopupModel"});
  Press(MenuTabRoute::MiniGames);
  screen->HideCurrentOpenPopup();
  engine_.RunFrames(2);
  EXPECT_EQ(screen->currentOpenRoute, MenuTabRoute::None);
  EXPECT_EQ(screen->previousOpenRoute, MenuTabRoute::MiniGames);

  // The screen comes back after the scene: the route is restored, no popup yet.
  screen->gameObject().SetActive(false);
  screen->gameObject().SetActive(true);
  EXPECT_EQ(screen->currentOpenRoute, MenuTabRoute::MiniGames);
  EXPECT_EQ(screen->previousOpenRoute, MenuTabRoute::None);

  screen->OpenTabMenu(Tab(MenuTabRoute::MiniGames), MenuTabRoute::MiniGames, MainMenu::PopupOpenFrom::TabMenu, nullptr,
                      true);
  EXPECT_TRUE(hub->IsMiniGamesPopupOpen());
  EXPECT_TRUE(Tab(MenuTabRoute::MiniGames)->IsSelected());
  EXPECT_FLOAT_EQ(layer->alpha, 1);
  EXPECT_TRUE(camera->enabled());
}

TEST_F(RoutingTest, ARouteAboveNoneIsRefused) {
  Build({});
  EXPECT_THROW(screen->HidePopupFromRoute(static_cast<MenuTabRoute>(6)), std::out_of_range);
  EXPECT_THROW(screen->ShowPopupFromRoute(static_cast<MenuTabRoute>(6), MainMenu::PopupOpenFrom::TabMenu),
               std::out_of_range);
}

}  // namespace

namespace {

TEST_F(RoutingTest, WhenTheStoreGivesUpOnTheVipPathTheRouteReturnsHome) {
  GameState state;
  state.Init("1.0.0");
  state.TotalTimeBattlePassOpened = 1;  // this opening is the second: the VIP ticket comes first
  auto* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
  game->SetEnabled(false);  // no start-up here
  game->GameState = &state;
  game->_iapTimeout = 2;
  Build({"BattlePassEventPopup", "BattlePassPopup"});
  host->isBattlePassEvent = true;
  Press(MenuTabRoute::Tournament);
  EXPECT_EQ(screen->currentOpenRoute, MenuTabRoute::Tournament);  // waiting for the store
  EXPECT_FALSE(hub->IsBattlePassOpen());
  engine_.RunFor(2.5);  // there is no store: it gives up
  ExpectHome();
  EXPECT_FALSE(Tab(MenuTabRoute::Tournament)->IsSelected());
  game->GameState = nullptr;
}

}  // namespace
