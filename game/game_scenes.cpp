#include "game/game_scenes.h"

#include "ads/app_open_ad_manager.h"
#include "ads/att_manager.h"
#include "ads/game_ads_manager.h"
#include "ads/monetizr_sponsored_manager.h"
#include "ads/ump_consent_manager.h"
#include "core/database_manager.h"
#include "core/game_manager.h"
#include "core/game_profile_manager.h"
#include "core/game_sound_manager.h"
#include "core/hb_asset_loader.h"
#include "core/hb_vital_manager.h"
#include "core/loading_screen_manager.h"
#include "devtools/cheat_popup_menu.h"
#include "devtools/debug_console.h"
#include "devtools/sr_options.h"
#include "engine/engine.h"
#include "fights/game_mini_manager.h"
#include "fights/leader_board_manager.h"
#include "fights/lucky_spin_manager.h"
#include "fights/machine_scene_builder.h"
#include "fights/minigame_scenes.h"
#include "fights/trivia_manager.h"
#include "progression/daily_event_manager.h"
#include "progression/daily_mission_manager.h"
#include "progression/submain_scene_builder.h"
#include "progression/equipment_manager.h"
#include "progression/equipment_scene_builder.h"
#include "progression/game_tutorial_manager.h"
#include "progression/tutorial_scene_builder.h"
#include "progression/vip_ticket_manager.h"
#include "room/head_menu.h"
#include "room/room_scene_builder.h"
#include "room/training_room_builder.h"
#include "services/game_analytics_manager.h"
#include "services/reward_ad_event_manager.h"
#include "services/asset_bundle_manager.h"
#include "services/content_asset_manager.h"
#include "services/google_review_manager.h"
#include "services/in_app_review_manager.h"
#include "services/game_pn_manager.h"
#include "services/game_review_manager.h"
#include "shop/iap_manager.h"
#include "ui/game_haptic_manager.h"
#include "ui/game_pooling_manager.h"
#include "ui/hb_loading_screen_hud.h"
#include "ui/main_menu.h"
#include "ui/main_screen_builder.h"
#include "ui/menu_manager.h"

namespace {

// One scene object per manager, named after it, as the scene file lays them out.
template <typename T>
T* AddManager(const char* name, engine::GameObject* parent, bool persistent = false) {
  T* manager = engine::GameObject::Create(name, parent)->AddComponent<T>();
  if constexpr (requires { manager->IsPersistence; }) manager->IsPersistence = persistent;
  return manager;
}

void BuildLoadingScene(engine::Scene&) {
  {
    engine::BuildScope build;
    // The low-end rules live from the first scene on, so the loader's device snapshot reaches the game.
    AddManager<HBVitalManager>("HBVitalManager", nullptr, /*persistent=*/true);
    engine::GameObject::Create("LoadingScreen")->AddComponent<LoadingScreenManager>();
  }
  // The debug panel's options exist once the first scene is there.
  SROptions::OnStartup();
}

void BuildGameScene(engine::Scene& scene) {
  // Everything is built in one scope: Awake runs once the whole scene exists.
  engine::BuildScope build;
  AddManager<HBVitalManager>("HBVitalManager", nullptr, /*persistent=*/true);
  // Its request starts with the scene; start-up waits for it before the configuration.
  AddManager<UMPConsentManager>("UMPConsentManager", nullptr, /*persistent=*/true);

  engine::GameObject* managers = engine::GameObject::Create("Managers");
  AddManager<GameAnalyticsManager>("GameAnalyticsManager", managers);
  AddManager<RewardAdEventManager>("RewardAdEventManager", managers);
  AddManager<HBAssetLoader>("HBAssetLoader", managers);
  AddManager<DatabaseManager>("DatabaseManager", managers);
  AddManager<GameSoundManager>("GameSoundManager", managers);
  AddManager<GameProfileManager>("GameProfileManager", managers);
  AddManager<GameAdsManager>("GameAdsManager", managers);
  AddManager<AppOpenAdManager>("AppOpenAdManager", managers);
  AddManager<ATTManager>("ATTManager", managers);
  AddManager<MonetizrSponsoredManager>("MonetizrSponsoredManager", managers);
  AddManager<IAPManager>("IAPManager", managers);
  AddManager<LeaderBoardManager>("LeaderBoardManager", managers);
  AddManager<TriviaManager>("TriviaManager", managers);
  AddManager<GameMiniManager>("GameMiniManager", managers);
  AddManager<LuckySpinManager>("LuckySpinManager", managers);
  AddManager<DailyEventManager>("DailyEventManager", managers);
  AddManager<DailyMissionManager>("DailyMissionManager", managers);
  BuildEquipmentCamera(*AddManager<EquipmentManager>("EquipmentManager", managers));
  auto* tutorial = AddManager<GameTutorialManager>("GameTutorialManager", managers);
  AddManager<VipTicketManager>("VipTicketManager", managers);
  AddManager<GameReviewManager>("GameReviewManager", managers);
  AddManager<GameHapticManager>("GameHapticManager", managers);
  auto* notifications = AddManager<GamePNManager>("GamePNManager", managers);
  AddManager<AssetBundleManager>("AssetBundleManager", managers);
  AddManager<ContentAssetManager>("ContentAssetManager", managers);
  // The review component sits beside the in-app review entry, which finds it when it wakes.
  AddManager<GoogleReviewManager>("InAppReviewManager", managers)->gameObject().AddComponent<InAppReviewManager>();

  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  auto* hub = AddManager<MenuManager>("MenuManager", canvas);
  // The console is created from its template only when the configuration enables it.
  DebugConsole::RegisterTemplate(engine::Engine::Current());
  CheatPopupMenu::RegisterTemplate(engine::Engine::Current());
  hub->m_debugConsole = DebugConsole::kTemplatePath;
  HBLoadingScreenHUD::Create(canvas);
  AddManager<GamePoolingManager>("GamePoolingManager", canvas);
  BuildTrainingRoom(scene, managers, canvas);
  // The room scenes of the maps and the level-up's popups.
  room_scene::RegisterRoomScenes(engine::Engine::Current());
  submain_scene::RegisterScene(engine::Engine::Current());
  machine_scene::RegisterScene(engine::Engine::Current());
  // The minigame scenes' owners register their contents above this line; the rest get stand-ins.
  minigame_scene::RegisterPlaceholders(engine::Engine::Current());
  BuildMainScreenFrame(canvas);
  submain_scene::BuildOverlay(*canvas);
  RegisterEquipmentTemplates(engine::Engine::Current());
  BuildTutorialScreens(*canvas, *tutorial);

  // The entry component last among its references; its own claim keeps it across scene loads.
  auto* game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  game->GamePNManager = notifications;
  if (auto* screen = canvas->GetComponentInChildren<MainMenu>(true)) game->mainMenuObject = &screen->gameObject();
  if (auto* bar = canvas->GetComponentInChildren<HeadMenu>(true)) game->headMenuObject = &bar->gameObject();
}

}  // namespace

void RegisterGameScenes(engine::Engine& engine) {
  auto& scenes = engine.scenes();
  scenes.SetBuildList({kLoadingSceneName, kGameSceneName});
  scenes.RegisterBuilder(kLoadingSceneName, BuildLoadingScene);
  scenes.RegisterBuilder(kGameSceneName, BuildGameScene);
}
