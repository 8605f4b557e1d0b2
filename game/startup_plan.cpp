/*
 * Builds the one start-up plan: a list of configuration steps and a list of start hooks, each step
 * pairing a label with a callable and an optional loading-bar target. The steps hold no manager
 * pointers; they look their target up when they run, through a singleton or a reference on the
 * `GameManager` passed in, and tolerate a missing one. The plan therefore does not depend on which
 * managers exist when it is built. The order of the entries is the order of execution, so moving
 * one changes start-up.
 */
#include "game/startup_plan.h"

#include "ads/app_open_ad_manager.h"
#include "ads/att_manager.h"
#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_profile_manager.h"
#include "fights/game_mini_manager.h"
#include "fights/leader_board_manager.h"
#include "fights/lucky_spin_manager.h"
#include "fights/trivia_manager.h"
#include "progression/daily_event_manager.h"
#include "progression/daily_mission_manager.h"
#include "progression/equipment_manager.h"
#include "progression/game_tutorial_manager.h"
#include "progression/vip_ticket_manager.h"
#include "room/character_manager.h"
#include "room/game_offline_earning_manager.h"
#include "room/game_room_manager.h"
#include "room/head_menu.h"
#include "services/game_pn_manager.h"
#include "services/game_review_manager.h"
#include "shop/game_iap_manager.h"
#include "ui/hb_loading_screen_hud.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"

namespace {

// A manager that is absent from the scene is skipped.
template <typename T>
StartupStep Configure(const char* name) {
  // No bar target is given, so `barAfter` keeps its default of -1. The lambda captures nothing:
  // `T` alone selects the manager.
  return {name, [](GameManager&, bool online) {
            if (auto* m = T::Instance()) m->RemoteConfigUpdate(online);
          }};
}

template <typename T>
StartupStep Hook(const char* name, float barAfter = -1) {
  // The online flag is ignored because `LoadingStartGame` takes no argument. The bar target is
  // stored in the step, whether or not the manager turns out to exist.
  return {name,
          [](GameManager&, bool) {
            if (auto* m = T::Instance()) m->LoadingStartGame();
          },
          barAfter};
}

void ConfigureTrainingRoom(GameManager&, bool online) {
  auto* room = GameRoomManager::Instance();
  // The room is configured before its theme is read below, so the splash uses the theme as it
  // stands after this update.
  if (room) room->RemoteConfigUpdate(online);
  // The training room hands over its splash theme; without a room the splash is the default one.
  if (auto* hud = HBLoadingScreenHUD::Instance())
    hud->Show(true, nullptr, LoadingScreenType::SPLASH_SCREEN, room ? room->SplashScreenTheme() : SplashScreenTheme::SUMMER);
}

// The main screen and its top bar come on; the shop's own top bar waits for the shop tab.
void ShowMainScreen(GameManager& game, bool) {
  // Either reference may be empty, and a screen that is already active is not activated a second
  // time.
  for (engine::GameObject* screen : {game.mainMenuObject.Get(), game.headMenuObject.Get()})
    if (screen && !screen->activeSelf()) screen->SetActive(true);
  game.ActiveShopTopBarObject(false);
}

StartupPlan MakePlan() {
  StartupPlan plan;
  plan.configure = {
      Configure<GameProfileManager>("frame-rate profile"),
      {"training room", ConfigureTrainingRoom, 0.15f},
      Configure<GameAdsManager>("ad policy"),
      Configure<TriviaManager>("trivia"),
      Configure<GameOfflineEarningManager>("offline earnings"),
      Configure<ATTManager>("tracking permission"),
      Configure<LeaderBoardManager>("leaderboard"),
      Configure<GameReviewManager>("rating prompt"),
      Configure<GameMiniManager>("minigame host"),
      Configure<EquipmentManager>("equipment"),
      Configure<DailyEventManager>("daily reward"),
      Configure<AppOpenAdManager>("app-open ads"),
      Configure<LuckySpinManager>("lucky spin"),
      Configure<VipTicketManager>("VIP ticket"),
      Configure<DailyMissionManager>("daily missions"),
      Configure<GameTutorialManager>("tutorial"),
      Configure<MenuManager>("popup hub"),
      {"notifications",
       [](GameManager& game, bool online) {
         if (auto* m = game.GamePNManager.Get()) m->RemoteConfigUpdate(online);
       }},
      {"shop catalogue",
       [](GameManager& game, bool online) {
         // The catalogue has no offline path here: without a connection the step does nothing, and
         // the call carries no flag.
         if (online && game.GameIAPManager) game.GameIAPManager->RemoteConfigUpdate();
       }},
  };
  // The main screen and top bar are switched on before their own hooks run. The bar targets rise
  // down the list, 0.6, 0.8, then 0.9, so a reordering should keep them ascending.
  plan.startHooks = {
      Hook<MenuManager>("popup hub"),
      {"main screen on", ShowMainScreen},
      Hook<LeaderBoardManager>("leaderboard"),
      Hook<MainMenu>("main screen"),
      Hook<HeadMenu>("top bar", 0.6f),
      Hook<GameRoomManager>("training room"),
      // The Santa skin is settled before the room scene puts the avatar in place.
      Hook<CharacterManager>("character"),
      Hook<ATTManager>("tracking permission", 0.8f),
      Hook<TriviaManager>("trivia"),
      Hook<DailyEventManager>("daily reward"),
      Hook<DailyMissionManager>("daily missions", 0.9f),
  };
  return plan;
}

}  // namespace

const StartupPlan& GameStartupPlan() {
  // Built on the first call and kept for the life of the program, so callers may hold the returned
  // reference.
  static const StartupPlan plan = MakePlan();
  return plan;
}
