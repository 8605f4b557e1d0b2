// The main screen's tab routing: which route is open, the tab popups opened and closed through
// the popup hub, the room's camera and the screen's layers under a full-screen tab.
#include <memory>
#include <stdexcept>
#include <string>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/network_utils.h"
#include "core/timer.h"
#include "engine/log.h"
#include "engine/ui/event_system.h"
#include "fights/game_mini_manager.h"
#include "progression/daily_mission_manager.h"
#include "room/cat_hud.h"
#include "room/game_room_manager.h"
#include "services/game_analytics_manager.h"
#include "shop/iap_manager.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"
#include "ui/menu_tab_btn_ui_handler.h"
#include "ui/refresh_ui_handler.h"
#include "ui/top_and_footer_view.h"

namespace {

// Used for log text. A value outside the enum falls past the switch and gives "?", so logging a
// bad route does not itself fail.
const char* RouteName(MenuTabRoute route) {
  switch (route) {
    case MenuTabRoute::Shop: return "Shop";
    case MenuTabRoute::Equipment: return "Equipment";
    case MenuTabRoute::Tournament: return "Tournament";
    case MenuTabRoute::MiniGames: return "MiniGames";
    case MenuTabRoute::Home: return "Home";
    case MenuTabRoute::None: return "None";
  }
  return "?";
}

// None is taken as the highest valid route; a larger value throws before a caller's switch could
// pass it by in silence. An enumerator added after None would be rejected here.
void CheckRouteRange(MenuTabRoute route) {
  if (static_cast<int>(route) > static_cast<int>(MenuTabRoute::None))
    throw std::out_of_range("targetRoute: " + std::to_string(static_cast<int>(route)));
}

}  // namespace

// ---- Lifecycle ---------------------------------------------------------------------------------

void MainMenu::Awake() { s_instance = this; }

void MainMenu::OnDestroy() {
  if (MenuManager* hub = MenuManager::Instance(); hub && tabClosedListener_) hub->TabMenuPopupClosed.Remove(tabClosedListener_);
  // The ids stored in LoadingStartGame are what make removal possible. The lambdas capture this
  // screen by raw pointer, so they must be gone from the buttons, the hub and the game manager
  // before the screen is.
  for (auto& [button, id] : tabListeners_)
    if (button) button->TabMenuButtonSelected.Remove(id);
  tabListeners_.clear();
  if (GameManager* gm = GameManager::Instance(); gm && reconnectListener_) gm->OnReconnectFinish.Remove(reconnectListener_);
  // If another screen has already put itself into s_instance through Awake, that newer pointer is
  // kept.
  if (s_instance == this) s_instance = nullptr;
}

void MainMenu::OnEnable() {
  Menu::OnEnable();
  // A tab popup closed before a minigame scene: the route comes back with the screen.
  if (!IsHomeRouteSelected(previousOpenRoute) && currentOpenRoute == MenuTabRoute::None) {
    engine::Log::Debug("currentOpenRoute : {} => previousOpenRoute: {}", RouteName(currentOpenRoute),
                       RouteName(previousOpenRoute));
    // Example: HidePopupFromRoute stored Shop in previousOpenRoute, then the close event set
    // currentOpenRoute to None. Here the current route becomes Shop again and the stored one None,
    // so the next enable does not restore it a second time. These lines change the two fields and
    // open no popup.
    currentOpenRoute = previousOpenRoute;
    previousOpenRoute = MenuTabRoute::None;
    engine::Log::Debug("currentOpenRoute : {} => previousOpenRoute: {}", RouteName(currentOpenRoute),
                       RouteName(previousOpenRoute));
  }
  if (topAndFooterView) topAndFooterView->ToggleFooter(true);
  Timer::DelayedCall(DELAY_TIME_CHECKING_BATTLE_PASS_NOTIFICATION, [this] { CheckTournamentNotice(); }, this);
  TriggerShopNotificationCheck(0);
  TriggerLevelUpNotification();
  OnOffersEnabled();
  CheckOfflineEarningRewardRoutine();
  // The polling routine loops without end, so the old one is stopped first; otherwise each enable
  // could add another loop.
  if (_checkButtonPressed.Valid()) StopRoutine(_checkButtonPressed);
  _checkButtonPressed = StartRoutine(C_CheckButtonPressed());
  if (DailyMissionManager* missions = DailyMissionManager::Instance(); missions && missions->HasMissions()) {
    missions->CheckShowAvailableDailyMission(true);
    StartDailyMissionIconShow();
  }
}

// Undoes the offers and the footer that OnEnable switched on. The route fields are left alone
// here, which lets OnEnable decide whether a route has to be restored.
void MainMenu::OnDisable() {
  Menu::OnDisable();
  OnOffersDisabled();
  if (topAndFooterView) topAndFooterView->ToggleFooter(false);
}

// ---- Start hook --------------------------------------------------------------------------------

void MainMenu::LoadingStartGame() {
  // A second run would subscribe the same handlers again, and one tap would then open a tab and
  // close it at once, since OpenTabMenu treats a repeated route as a toggle.
  if (loadingStartGameDone_) return;
  if (MenuManager* hub = MenuManager::Instance())
    tabClosedListener_ = hub->TabMenuPopupClosed.Add([this] { OnTabMenuPopupClosed(); });
  for (const auto& button : tabMenuButtons) {
    if (!button) continue;
    // The level rules need the loaded state and tables, which the buttons' own start precedes.
    button->OnTutorialFinishInit();
    // Subscribed after the button's own late setup. The id is stored beside the button so
    // OnDestroy can pair them up again.
    const engine::ListenerId id =
        button->TabMenuButtonSelected.Add([this](MenuTabBtnUiHandler* b, MenuTabRoute r) { OnTabMenuBtnClicked(b, r); });
    tabListeners_.emplace_back(button, id);
  }
  // Online, the shop tab is locked according to the store's purchase flag; offline, according to
  // the connection. After a reconnect just the connection lock is evaluated again.
  if (NetworkUtils::HasConnection())
    CheckLockShopIfNoIAPAvailable();
  else
    CheckLockShopIfNoInternet();
  if (GameManager* gm = GameManager::Instance())
    reconnectListener_ = gm->OnReconnectFinish.Add([this] { CheckLockShopIfNoInternet(); });
  // Must be looked up before C_HomeSelect starts, because that routine ends at once when there is
  // no Home button.
  homeTabMenuBtn = GetTabMenuBtn(MenuTabRoute::Home);
  StartOffers();
  StartPetOffer();
  if (sponsorTeaserPlace) sponsorTeaserPlace->SetActive(true);
  CheckEquipmentNotification();
  StartPurchaseOffers();
  if (homeSelectRoutine_.Valid()) StopRoutine(homeSelectRoutine_);
  homeSelectRoutine_ = StartRoutine(C_HomeSelect());
  loadingStartGameDone_ = true;
}

// Selects Home as the first tab, once its button is really active in the scene. It checks again
// each frame and gives up without selecting if the button is missing or goes away during the wait.
engine::Routine MainMenu::C_HomeSelect() {
  while (!homeTabMenuBtn || !homeTabMenuBtn->gameObject().activeInHierarchy()) {
    if (!homeTabMenuBtn) co_return;
    co_await engine::NextFrame{};
  }
  homeTabMenuBtn->OnBtnSelected();
  if (MenuManager* hub = MenuManager::Instance()) hub->CheckMinigamesNotification();
}

// ---- Routing -----------------------------------------------------------------------------------

MenuTabBtnUiHandler* MainMenu::GetTabMenuBtn(MenuTabRoute targetRoute) const {
  // The first button with the route wins. Null is a normal result when no tab has it, and callers
  // test for it.
  for (const auto& button : tabMenuButtons)
    if (button && button->targetRoute == targetRoute) return button.Get();
  return nullptr;
}

// The analytics tap is counted from currentOpenRoute after the call, not from the tapped route. If
// the MiniGames popup failed to open, the route has already been set back to Home and nothing is
// counted.
void MainMenu::OnTabMenuBtnClicked(MenuTabBtnUiHandler* btn, MenuTabRoute route) {
  OpenTabMenu(btn, route, PopupOpenFrom::TabMenu, nullptr, false);
  if (currentOpenRoute == MenuTabRoute::MiniGames)
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->MinigameMainMenuTap();
}

void MainMenu::OpenTabMenu(MenuTabBtnUiHandler* btn, MenuTabRoute targetRoute, PopupOpenFrom openFrom,
                           std::function<void()> addAct, bool isReturnFromScene) {
  // Copied before anything is hidden, since the close event of a popup runs OnTabMenuPopupClosed,
  // which resets currentOpenRoute to None.
  const MenuTabRoute current = currentOpenRoute;
  MenuManager* hub = MenuManager::Instance();
  // A shop link pressed while its tab is already open must not toggle the tab shut, so it just
  // moves the shop's content. A return from a scene with such an opener also stops here, which
  // means the next branch runs for PopupOpenFrom::TabMenu alone.
  if (openFrom != PopupOpenFrom::TabMenu && (targetRoute == current || isReturnFromScene)) {
    if (hub) hub->SnapContentOfShop(openFrom);
    return;
  }
  // Coming back from a scene rebuilds the selection without hiding an earlier popup, sending
  // analytics or running addAct. The button is forced to its selected look because no tap led
  // here.
  if (isReturnFromScene) {
    currentSelectedTabMenuBtn = btn;
    currentOpenRoute = targetRoute;
    ShowPopupFromRoute(targetRoute, PopupOpenFrom::TabMenu);
    if (btn) {
      btn->ForceSelect();
      engine::Log::Debug("current Route: {} : {}", btn->gameObject().name(), btn->IsSelected());
    }
    if (topAndFooterView) topAndFooterView->ToggleOnPopup(true);
    ShowMainCamAndMainCanvasGroup(targetRoute);
    ReturnHomeIfRouteNotOpened(targetRoute);
    return;
  }
  if (targetRoute == current) {
    // The open tab closes; its popup's close event sets the route to None.
    HidePopupFromRoute(current);
    currentSelectedTabMenuBtn = nullptr;
    CheckFreeOfOffers();
    return;
  }
  // Hiding comes before the new button and route are stored. From Shop to Equipment, the close
  // event then deselects the Shop button and clears the route; with the order reversed it would
  // deselect Equipment and wipe the route just set.
  HidePopupFromRoute(current);
  currentSelectedTabMenuBtn = btn;
  currentOpenRoute = targetRoute;
  if (targetRoute == MenuTabRoute::Home) {
    if (topAndFooterView) topAndFooterView->ToggleOnPopup(false);
    CheckFreeOfOffers();
  } else {
    ShowPopupFromRoute(targetRoute, openFrom);
    if (topAndFooterView) topAndFooterView->ToggleOnPopup(true);
  }
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
    analytics->MainScreenNavigation(targetRoute);
  // Runs after the popup was requested and the route stored, and is skipped for taps on the tab
  // bar. OpenShop uses it to select the Shop button, which was not tapped itself.
  if (openFrom != PopupOpenFrom::TabMenu && addAct) addAct();
  // The Tournament tab may still be waiting for the store; it checks itself when that answers.
  if (!(targetRoute == MenuTabRoute::Tournament && battlePassPending_)) ReturnHomeIfRouteNotOpened(targetRoute);
}

// Home and None have no popup and count as open, so they are not treated as failed routes. Without
// a hub nothing can be open, and the answer is false even for them.
bool MainMenu::IsRoutePopupOpen(MenuTabRoute route) const {
  const MenuManager* hub = MenuManager::Instance();
  if (!hub) return false;
  switch (route) {
    case MenuTabRoute::Shop: return hub->IsShopOpen();
    case MenuTabRoute::Equipment: return hub->IsEquipmentOpen();
    case MenuTabRoute::Tournament: return hub->IsBattlePassOpen();
    case MenuTabRoute::MiniGames: return hub->IsMiniGamesPopupOpen();
    default: return true;
  }
}

void MainMenu::ReturnHomeIfRouteNotOpened(MenuTabRoute route) {
  // The middle test matters for late answers: if the store replies for Tournament after the player
  // has moved to Equipment, currentOpenRoute no longer matches and the new tab is left alone.
  if (IsHomeRouteSelected(route) || currentOpenRoute != route || IsRoutePopupOpen(route)) return;
  engine::Log::Info("[MainMenu] The {} tab opened nothing; back to Home", RouteName(route));
  if (MenuTabBtnUiHandler* button = currentSelectedTabMenuBtn.Get()) button->Deselect();
  currentSelectedTabMenuBtn = nullptr;
  // The route is set directly instead of through OpenTabMenu: there is no popup to hide, and
  // previousOpenRoute keeps its value.
  currentOpenRoute = MenuTabRoute::Home;
  if (topAndFooterView) topAndFooterView->ToggleOnPopup(false);
  UndoRoute(route);
  if (MenuTabBtnUiHandler* home = homeTabMenuBtn.Get()) home->ForceSelect();
}

void MainMenu::ShowPopupFromRoute(MenuTabRoute route, PopupOpenFrom openFrom) {
  // Home loses its selected look before any other tab is shown; the Home and None cases below
  // select it again.
  if (MenuTabBtnUiHandler* home = homeTabMenuBtn.Get()) home->Deselect();
  CheckRouteRange(route);
  MenuManager* hub = MenuManager::Instance();
  switch (route) {
    case MenuTabRoute::Shop:
      if (hub) {
        hub->ShowShop(openFrom);
        hub->DisplayGroup(VISIBLE_GROUP_TYPE::shop, true, true);
      }
      if (GameManager* gm = GameManager::Instance()) gm->ActiveShopTopBarObject(true);
      break;
    case MenuTabRoute::Equipment:
      if (hub) hub->DisplayEquipmentPopup();
      break;
    case MenuTabRoute::Tournament:
      // Returns past the camera and layer switch at the end, because BattleClicked may show the
      // battle pass, the VIP ticket, nothing, or something later when the store answers.
      BattleClicked();
      return;
    case MenuTabRoute::MiniGames:
      if (hub) hub->DisplayMiniGamesPopup();
      break;
    case MenuTabRoute::Home:
    case MenuTabRoute::None:
      if (MenuTabBtnUiHandler* home = homeTabMenuBtn.Get()) home->Select();
      break;
  }
  HideMainCamAndMainCanvasGroup(route);
}

void MainMenu::HidePopupFromRoute(MenuTabRoute route) {
  // Stored before the popup is hidden, so it survives the close event's reset of currentOpenRoute
  // and OnEnable can bring the route back.
  previousOpenRoute = route;
  CheckRouteRange(route);
  MenuManager* hub = MenuManager::Instance();
  switch (route) {
    case MenuTabRoute::Shop:
      if (hub) hub->HideShop();
      break;
    case MenuTabRoute::Equipment:
      if (hub) hub->HideEquipment();
      break;
    case MenuTabRoute::Tournament:
      if (hub) hub->HideBattlePass();
      break;
    case MenuTabRoute::MiniGames:
      if (hub) hub->HideMiniGamePopup();
      break;
    case MenuTabRoute::Home:
    case MenuTabRoute::None: break;
  }
  // The close event may already have undone this route through OnTabMenuPopupClosed. A second pass
  // is harmless for the layers and camera, as it sets the same values again.
  UndoRoute(route);
}

// Reverts what showing a route changed, without touching the popup itself. That is why it serves a
// tab switch, a popup closed by its own button and a route that opened nothing. Shop and Equipment
// have extra state to put back; the others need the camera and layers.
void MainMenu::UndoRoute(MenuTabRoute route) {
  switch (route) {
    case MenuTabRoute::Shop:
      if (MenuManager* hub = MenuManager::Instance()) hub->DisplayGroup(VISIBLE_GROUP_TYPE::shop, false, true);
      if (GameManager* gm = GameManager::Instance()) gm->ActiveShopTopBarObject(false);
      break;
    case MenuTabRoute::Equipment:
      if (GameState* state = GameManager::CurrentState()) state->ResetCharacterBodySkinType();
      break;
    default: break;
  }
  ShowMainCamAndMainCanvasGroup(route);
}

// ---- Camera and layers -------------------------------------------------------------------------

engine::Camera* MainMenu::MainCamera() {
  // Looked up on first use and again whenever the stored reference is empty. The result can still
  // be null, so callers check it.
  if (!mainCamera) mainCamera = engine::Camera::main();
  return mainCamera.Get();
}

// Works both ways despite its name: for Shop the layers get alpha 0, stop taking input and the
// camera is disabled, while a route that counts as home gets alpha 1, input and the camera back.
// With no canvas groups it returns before reaching the camera.
void MainMenu::HideMainCamAndMainCanvasGroup(MenuTabRoute route) {
  if (canvasGroups.empty()) return;
  const bool home = IsHomeRouteSelected(route);
  for (const auto& group : canvasGroups) {
    if (!group) continue;
    group->alpha = home ? 1.0f : 0.0f;
    group->interactable = home;
  }
  if (engine::Camera* camera = MainCamera()) camera->SetEnabled(home);
}

// The argument is the route being left. A home route had nothing hidden, so it is skipped; for the
// others everything is switched on without condition.
void MainMenu::ShowMainCamAndMainCanvasGroup(MenuTabRoute route) {
  if (IsHomeRouteSelected(route) || canvasGroups.empty()) return;
  for (const auto& group : canvasGroups) {
    if (!group) continue;
    group->alpha = 1;
    group->interactable = true;
  }
  if (engine::Camera* camera = MainCamera()) camera->SetEnabled(true);
}

void MainMenu::EnableOnBackFromPunchHammer() {
  // The machine hid every group of the screen, whichever route it was opened from (the Minigames
  // tab closes before it, and may already be open again): all of it comes back.
  if (MenuManager* hub = MenuManager::Instance()) hub->ShowAllGroup();
  // The frame leaves its popup look only on a home route; with another tab open, that tab still
  // needs it.
  if (IsHomeRouteSelected(currentOpenRoute) && topAndFooterView) topAndFooterView->ToggleOnPopup(false);
}

// ---- Tab popup closed, the shop, the tournament -------------------------------------------------

void MainMenu::OnTabMenuPopupClosed() {
  if (MenuTabBtnUiHandler* button = currentSelectedTabMenuBtn.Get()) button->Deselect();
  currentSelectedTabMenuBtn = nullptr;
  // Kept before the reset, because both the rating prompt and the undo below need to know which
  // tab was closed.
  const MenuTabRoute closed = currentOpenRoute;
  // At level 3 the rating prompt follows a shop or equipment visit until it has opened once.
  const GameState* state = GameManager::CurrentState();
  if (state && state->Progress == 3 && state->RatingOpenCount() == 0 &&
      (closed == MenuTabRoute::Shop || closed == MenuTabRoute::Equipment))
    if (GameRoomManager* room = GameRoomManager::Instance()) room->CheckShowDisplayRatingManual();
  currentOpenRoute = MenuTabRoute::None;
  // A tab popup closed by its own control (the shop's X, the Minigames popup's CLOSE, back) ends
  // its route here: what the route switched off comes back as when the tab bar closes it. One
  // opened outside the tab bar (the battle pass after the VIP ticket's X) had no route, but hid
  // the room's camera and layers all the same.
  if (!IsHomeRouteSelected(closed))
    UndoRoute(closed);
  else
    HideMainCamAndMainCanvasGroup(MenuTabRoute::None);
  if (topAndFooterView) topAndFooterView->ToggleOnPopup(false);
  // The connection may have changed while the popup was open, so the shop tab's lock is brought up
  // to date before the player can tap it.
  CheckLockShopIfNoInternet();
  if (MenuTabBtnUiHandler* home = homeTabMenuBtn.Get()) home->Select();
}

void MainMenu::CheckLockShopIfNoIAPAvailable() {
  MenuTabBtnUiHandler* shop = GetTabMenuBtn(MenuTabRoute::Shop);
  if (!shop) return;
  const IAPManager* store = IAPManager::Instance();
  // With no store instance the argument is false, so a missing store does not lock the tab; an
  // existing one with purchases disabled does.
  shop->LockButtonOnNoIAPAvailable(store && !store->enableGameIAP);
}

void MainMenu::CheckLockShopIfNoInternet() {
  if (MenuTabBtnUiHandler* shop = GetTabMenuBtn(MenuTabRoute::Shop))
    shop->LockButtonOnNoInternet(!NetworkUtils::HasConnection());
}

// The parameter tells where the request came from, not which tab to open; the tab is Shop in every
// case. Offline, the shop button is locked and nothing opens.
void MainMenu::OpenShop(PopupOpenFrom route) {
  MenuTabBtnUiHandler* shop = GetTabMenuBtn(MenuTabRoute::Shop);
  if (!shop) return;
  if (!NetworkUtils::HasConnection()) {
    shop->LockButtonOnNoInternet(true);
    return;
  }
  // The store may call back after the screen or button is destroyed, so the lambda holds
  // references it can test. The lock is tested at that moment too, since it may have changed
  // during the wait.
  engine::Ref<MainMenu> self(this);
  engine::Ref<MenuTabBtnUiHandler> button(shop);
  auto open = [self, button, route] {
    if (!self || !button || button->IsButtonLocked()) return;
    self->OpenTabMenu(button.Get(), MenuTabRoute::Shop, route, [button] {
      if (button) button->Select();
    }, false);
  };
  if (GameManager* gm = GameManager::Instance())
    gm->EnsureInitIAPManager(open);
  else
    open();
}

// Counts as well as reads: each call adds one until the value reaches 3. Starting from 0, calls
// return 1, 2, 3, then 3 again, so the counter stops growing.
int MainMenu::CheckBattlePassOpenedTime() {
  GameState* state = GameManager::CurrentState();
  if (!state) return 0;
  if (state->TotalTimeBattlePassOpened <= 2) ++state->TotalTimeBattlePassOpened;
  return state->TotalTimeBattlePassOpened;
}

void MainMenu::BattleClicked() {
  const GameMiniManager* host = GameMiniManager::Instance();
  // Outside the event nothing opens. OpenTabMenu then finds no battle pass and takes the route
  // back Home.
  if (!host || !host->isBattlePassEvent) return;
  const int count = CheckBattlePassOpenedTime();
  const GameState* state = GameManager::CurrentState();
  MenuManager* hub = MenuManager::Instance();
  if (!hub) return;
  // The VIP ticket comes first only when the pass was opened often enough, the session limit is
  // not reached, the ticket is not owned and there is a connection. Otherwise the battle pass
  // opens directly.
  const bool offerVip = state && count >= BATTLE_PASS_OPEN_TIME_REQUIRE_FOR_VIP_POPUP &&
                        state->TimeVIPShowInSession < TIME_VIP_POPUP_ALLOW_TO_SHOW_PER_SESSION &&
                        !state->VipTicketPurchased() && NetworkUtils::HasConnection();
  GameManager* gm = GameManager::Instance();
  if (!offerVip || !gm) {
    hub->DisplayBattlePass();
    return;
  }
  // The store may answer later; the route is checked once it has.
  auto answered = std::make_shared<bool>(false);
  auto late = std::make_shared<bool>(false);
  engine::Ref<MainMenu> self(this);
  auto after = [self, answered, late] {
    *answered = true;
    if (!*late || !self) return;
    self->battlePassPending_ = false;
    self->ReturnHomeIfRouteNotOpened(MenuTabRoute::Tournament);
  };
  gm->EnsureInitIAPManager(
      [after] {
        if (MenuManager* h = MenuManager::Instance())
          h->DisplayVipTicket(IAPImpressionSource::pop_up_direct, IAPImpressionPosition::custom, nullptr);
        after();
      },
      [after] {
        if (MenuManager* h = MenuManager::Instance()) h->DisplayBattlePass();
        after();
      },
      // The store gave up (its alert shows): nothing opened, so the route goes back Home
      // instead of leaving the tab selected over nothing.
      after);
  *late = true;
  battlePassPending_ = !*answered;
}

// ---- Routines ------------------------------------------------------------------------------------

void MainMenu::CheckOfflineEarningRewardRoutine() {
  if (c_checkOfflineEarningReward.Valid()) StopRoutine(c_checkOfflineEarningReward);
  // Cleared even when no new routine starts, so a stopped handle is not kept while the screen is
  // inactive.
  c_checkOfflineEarningReward = {};
  if (gameObject().activeInHierarchy() && enabled()) c_checkOfflineEarningReward = StartRoutine(C_CheckOfflineEarningReward());
}

engine::Routine MainMenu::C_CheckOfflineEarningReward() {
  // Holds the offline earning icon back until income can be computed, analytics exist, and neither
  // a level-up nor a scene load is under way. The short wait after it adds a pause before the icon
  // is checked.
  co_await engine::WaitUntil{[] {
    const GameState* state = GameManager::CurrentState();
    const GameRoomManager* room = GameRoomManager::Instance();
    return state && state->IsTotalMoneyPerSecondAvailable() && GameAnalyticsManager::Instance() &&
           !(room && room->IsLevelUpInProgress()) && !GameMiniManager::SceneLoadingNow();
  }};
  co_await engine::WaitSeconds{0.25};
  if (CatHUD* hud = CatHUD::Instance()) hud->CheckActiveCatOEIcon();
}

// Polls for a watched ad and then refreshes the selected control, if it has a refresh handler. The
// flag is cleared inside the delayed call, and no selection, event system or handler simply means
// no refresh.
engine::Routine MainMenu::C_CheckButtonPressed() {
  while (true) {
    if (_isWatchedAds) {
      Timer::DelayedCall(0.25f, [this] {
        _isWatchedAds = false;
        engine::EventSystem* events = engine::EventSystem::current();
        engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
        if (RefreshUIHandler* handler = selected ? selected->GetComponent<RefreshUIHandler>() : nullptr)
          handler->RefreshUI();
      }, this);
    }
    co_await engine::WaitSeconds{DELAY_TIME_RE_CHECKING_STATUS};
  }
}
