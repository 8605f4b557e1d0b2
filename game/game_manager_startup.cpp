// The entry component's start-up: player state, configuration, tables, start hooks, ad networks,
// room and the end of loading, one step a frame. The managers' configuration steps and start
// hooks are the ordered lists of game/startup_plan.cpp. Every outside answer it waits for is bounded by
// `serviceWaitSeconds` of unscaled time; past the bound it goes on as when the answer is negative.
#include <algorithm>
#include <sstream>

#include "ads/app_open_ad_manager.h"
#include "ads/att_manager.h"
#include "ads/bigo_ads_manager.h"
#include "ads/game_ads_manager.h"
#include "ads/max_ads.h"
#include "ads/monetizr_sponsored_manager.h"
#include "ads/ump_consent_manager.h"
#include "core/database_manager.h"
#include "core/game_config_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/hb_asset_loader.h"
#include "core/hb_vital_manager.h"
#include "core/launch_options.h"
#include "core/network_utils.h"
#include "core/outfit_database.h"
#include "core/remote_config_reader.h"
#include "core/resource_manager.h"
#include "core/save_manager.h"
#include "core/time_sync.h"
#include "core/time_utils.h"
#include "engine/engine.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "engine/math.h"
#include "game/startup_plan.h"
#include "room/cutscene_manager.h"
#include "room/game_room_manager.h"
#include "room/head_menu.h"
#include "room/pet_behavior.h"
#include "room/pet_patrol_handler.h"
#include "services/asset_bundle_manager.h"
#include "services/game_analytics_manager.h"
#include "services/game_pn_manager.h"
#include "shop/game_iap_manager.h"
#include "shop/iap_manager.h"
#include "ui/hb_loading_screen_hud.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"
#include "engine/strings.h"
#include "engine/ui/event_system.h"

namespace {
engine::Engine& Eng() { return engine::Engine::Current(); }
// Unscaled time keeps running when the game's time scale is zero, so a pause cannot stretch the
// waits measured with it.
double Now() { return Eng().time().unscaledTime; }

void Bar(float target) {
  if (auto* hud = HBLoadingScreenHUD::Instance()) hud->UpdateLoadingBar(target);
}

// With no consent manager present the answer is yes; otherwise the manager decides.
bool ConsentAllowsAds() {
  auto* consent = UMPConsentManager::Instance();
  return !consent || consent->AvailableToLoadAds();
}

bool AdsOffForDevice() {
  auto* vital = HBVitalManager::Instance();
  return vital && vital->IsVitalActive_Ads();
}

}  // namespace

// ---- Creation and start --------------------------------------------------------------------

void GameManager::Awake() {
  // Off until RemoteConfigUpdate applies the configured value.
  Eng().platform().input.multiTouchEnabled = false;
  // Its own claim: a later copy destroys only itself, the component, and the first one stays.
  if (Instance() && Instance() != this) {
    engine::Destroy(this);
    return;
  }
  SetInstance(this);
  MainCamera = engine::Camera::main();
  if (!cameraBrain && MainCamera) cameraBrain = MainCamera->GetComponent<engine::CameraBrain>();
  engine::DontDestroyOnLoad(&gameObject());
  serviceWaitSeconds = LaunchOptions::Current().serviceWaitSeconds;
  Eng().time().targetFrameRate = _targetFrameRate;
}

void GameManager::Start() { StartRoutine(LoadingGame()); }

// Compares whole comma-separated entries after trimming: "1.2, 1.3" names "1.3" but not "1.30". An
// empty version never matches, not even the empty entry in "1.2,,1.3".
bool GameManager::CheatListNamesVersion(const std::string& list, const std::string& version) {
  std::stringstream parts(list);
  std::string part;
  while (std::getline(parts, part, ','))
    if (!version.empty() && engine::Trim(part) == version) return true;
  return false;
}

// ---- LoadingGame ---------------------------------------------------------------------------

engine::Routine GameManager::LoadingGame() {
  // Stays false through the configuration, the start hooks and the ad waits, each of which needs
  // the step before it to have ended.
  LoadingStartGameFinished = false;
  co_await engine::NextFrame{};

  // The configuration routine runs its first step at once; start-up goes on when it has ended.
  co_await LoadingGameConfigs(nullptr);
  Bar(0.5f);
  co_await engine::NextFrame{};

  for (const StartupStep& hook : GameStartupPlan().startHooks) {
    // Hooks run in list order, one a frame. A negative barAfter leaves the bar alone; any other
    // value moves it and gives it a frame of its own to be drawn.
    hook.run(*this, isLoadConfigOnline);
    co_await engine::NextFrame{};
    if (hook.barAfter >= 0) {
      Bar(hook.barAfter);
      co_await engine::NextFrame{};
    }
  }

  if (NetworkUtils::HasConnection()) co_await WaitForAdNetworks();
  // Runs whether the networks reported, timed out or were not waited for at all.
  if (auto* ads = GameAdsManager::Instance()) ads->FirstPreLoadAds();
  co_await engine::NextFrame{};
  Bar(0.95f);
  co_await engine::NextFrame{};
  if (!isLoadedCutSceneManager) LoadCutSceneManager();
  co_await engine::NextFrame{};

  // Set before the room is loaded and the camera has settled. Code that needs the very end of
  // loading should listen to CallbackWhenLoadGameDone, which FinishLoading raises.
  LoadingStartGameFinished = true;
  SendFirstOpenEvents();
  // The room scene of the current map, then the camera's blend to the room's camera.
  if (auto* room = GameRoomManager::Instance()) {
    // The flag is shared with the callback because the room may answer after the bound, when a
    // local of this routine could already be gone.
    auto roomLoaded = std::make_shared<bool>(false);
    room->LoadRoomScene([roomLoaded](bool) { *roomLoaded = true; });
    for (double deadline = Now() + serviceWaitSeconds; !*roomLoaded && Now() < deadline;) co_await engine::NextFrame{};
  }
  // A brain switched off blends no more.
  co_await engine::NextFrameUntil{[this] {
    // The handle is read again each frame, so a brain destroyed during the blend ends the wait as
    // well.
    const engine::CameraBrain* brain = cameraBrain.Get();
    return !brain || !brain->isActiveAndEnabled() || !brain->IsBlending();
  }};
  co_await engine::NextFrame{};

  FinishLoading();
}

engine::Routine GameManager::WaitForAdNetworks() {
  auto* ads = GameAdsManager::Instance();
  // Checked again every frame of both waits: losing the connection, or ads being switched off for
  // the device, ends a wait at once instead of at its deadline.
  auto common = [this] {
    return NetworkUtils::HasConnection() && !AdsOffForDevice() && ConsentAllowsAds() && isLoadConfigOnline;
  };
  // A network that was started but never reports must not hold start-up.
  double deadline = Now() + serviceWaitSeconds;
  while (ads && !MAXAds::MAXInitFinished && ads->maxApplovinSupport && common()) {
    if (Now() >= deadline) {
      engine::Log::Warning("[GameManager] The mediation network did not report its initialisation in time");
      break;
    }
    co_await engine::NextFrame{};
  }
  co_await engine::NextFrame{};
  // The second network gets a fresh bound, so both waits together can take up to twice
  // serviceWaitSeconds.
  deadline = Now() + serviceWaitSeconds;
  while (ads && !BigoAdsManager::BIGOInitFinished && ads->bigoSupport && ads->bigoBiddingEnable && common()) {
    if (Now() >= deadline) {
      engine::Log::Warning("[GameManager] The bidding network did not report its initialisation in time");
      break;
    }
    co_await engine::NextFrame{};
  }
  co_await engine::NextFrame{};
}

void GameManager::SendFirstOpenEvents() {
  if (!GameState || !GameState->IsFirstTime()) return;
  if (auto* analytics = GameAnalyticsManager::Instance()) {
    const std::string& id = GameState->UserDeviceId;
    analytics->LogEventFirebase("firstOpen", "ID", id);
    analytics->LogEventAdjustWithParam(analytics->token_first_time_android, "ID", id);
    analytics->LogEventAppsflyer(GameAnalyticsManager::P_FIRST_TIME, {{"ID", id}});
    analytics->FTUE_Events(2);
  }
  // Cleared even when there is no analytics manager, so the events are not sent on a later launch.
  // It must not be cleared earlier, because OnRemoteConfigReady sends its own first-launch event
  // under the same flag.
  GameState->SetIsFirstTime(false);
}

void GameManager::FinishLoading() {
  auto* appOpen = AppOpenAdManager::Instance();
  if (appOpen && appOpen->enable && ConsentAllowsAds() && GameState && GameState->NoAnyRemoveAdsPurchased()) {
    engine::Ref<GameManager> self(this);
    // The ad may arrive much later, so the callback looks up the manager, the ad and the state
    // again. LoadGameState adds one to appOpenCounts per launch: a count that was 0 in the save is
    // 1 now and shows no ad, and the next launch makes it 2 and may.
    appOpen->LoadAppOpenAd([self] {
      GameManager* me = self.Get();
      auto* ad = AppOpenAdManager::Instance();
      if (me && ad && me->GameState && me->GameState->appOpenCounts > 1 && ad->enableOpenAdTrigger)
        ad->ShowAdIfAvailable(AppOpenAdPlacement::app_open);
    });
  }
  if (auto* hub = MenuManager::Instance()) hub->InitFullScreenMenuPopups();
  // The money and the income per cycle as the loaded room and equipment make them.
  if (auto* bar = HeadMenu::Instance()) bar->UpdateMoneyTxtUI(false);
  // Needs the outfit table, which the configuration chain has loaded by now.
  CheckDefaultOutfit();
  if (auto* hud = HBLoadingScreenHUD::Instance()) hud->Hide(true);
  engine::Log::Info("[GameManager] Loading finished");
  // Raised last, so listeners find the popups created, the default outfit given and the loading
  // screen told to hide.
  CallbackWhenLoadGameDone.Invoke();
}

// ---- LoadingGameConfigs --------------------------------------------------------------------

engine::Routine GameManager::LoadingGameConfigs(std::function<void(bool)> loadDone) {
  // Cleared before the chain starts, because the store's callback in OnRemoteConfigReady sets it
  // and the store wait further down reads it.
  isNeedToWaitingForInitIAP = false;
  ResourceManager = std::make_unique<::ResourceManager>();
  co_await engine::NextFrame{};

  // The state comes first and the reference time second, since the daily resets compare the one
  // with the other.
  LoadGameState();
  co_await WaitForReferenceTime();
  ApplyDailyResets();
  co_await engine::NextFrame{};

  // The consent request, bounded: past the bound start-up goes on without consent.
  for (double deadline = Now() + serviceWaitSeconds; UMPConsentManager::Instance() &&
                                                      UMPConsentManager::Instance()->isRequestingConsent;) {
    // Leaving the loop grants nothing: the ad steps still ask ConsentAllowsAds for themselves.
    if (Now() >= deadline) {
      engine::Log::Warning("[GameManager] The consent request did not end in time; going on without consent");
      break;
    }
    co_await engine::NextFrame{};
  }

  // Must be cleared before the config manager exists: if its answer came during construction,
  // clearing the flag afterwards would erase the result and the wait below would not end.
  isInitRemoteConfigDone = false;
  // The answer starts OnRemoteConfigReady, and the wait after this has no deadline of its own. It
  // ends when ConfigFanOut sets the flag, which BundleCheckBound brings about even if the bundle
  // check stays silent.
  GameConfigManager = std::make_unique<::GameConfigManager>(
      [this](bool isOnline) { OnRemoteConfigReady(isOnline); }, LaunchOptions::Current().MakeRemoteConfigService(),
      serviceWaitSeconds);
  while (!isInitRemoteConfigDone) co_await engine::NextFrame{};

  if (isNeedToWaitingForInitIAP) {
    for (double deadline = Now() + serviceWaitSeconds;;) {
      auto* store = IAPManager::Instance();
      // A missing store, a successful initialisation and one that finished without success all end
      // the wait.
      if (!store || store->IsInitialized() || store->IsInitFinished()) break;
      if (Now() >= deadline) {
        engine::Log::Warning("[GameManager] The store did not finish its initialisation in time");
        break;
      }
      co_await engine::NextFrame{};
    }
  }
  Bar(0.3f);
  co_await engine::NextFrame{};
  if (loadDone) loadDone(true);
}

void GameManager::LoadGameState() {
  SaveManager* save = SaveManager::Instance();
  GameState = save->LoadGame();
  // Listeners get the loaded state before the save manager updates its dependants and before the
  // corrections below.
  if (GameState) StateLoaded.Invoke(*GameState);
  save->UpdateComponentDependence();
  if (!GameState) return;
  // Saturating, so a count already at the largest int stays there instead of wrapping to a
  // negative number.
  GameState->appOpenCounts = engine::mathf::SaturatingAdd(GameState->appOpenCounts, 1);
  UpdateOfflineTimeSeconds();
  if (auto* wallet = GameState->GetUserProperty()) {
    // A negative balance in the save is raised to zero before the rest of start-up can read it.
    if (wallet->Gem < 0) wallet->Gem = 0;
    if (wallet->Money < 0) wallet->Money = 0;
  }
  // These two belong to a single session but live in the saved state, so each load starts them
  // afresh.
  GameState->TimeVIPShowInSession = 0;
  GameState->IsFirstBossClear = false;
  GameState->IsTimeRushAdsReady = CheckShopAdsReady(ShopPopupItemType::TIME_RUSH, GameState->LastPlayTime);
  GameState->IsCoinPackAdsReady = CheckShopAdsReady(ShopPopupItemType::COIN_PACK, GameState->LastPlayTime);
}

engine::Routine GameManager::WaitForReferenceTime() {
  // Network time when connected; asked without blocking a frame and waited for within the bound.
  if (!NetworkUtils::HasConnection()) co_return;
  // An online time already at hand is used as it is; only without one is a request made.
  if (!TimeSync::HasOnlineTime()) TimeSync::RequestOnlineTime();
  for (double deadline = Now() + serviceWaitSeconds; TimeSync::IsRequestPending() && Now() < deadline;)
    co_await engine::NextFrame{};
}

void GameManager::ApplyDailyResets() {
  if (!GameState) return;
  // One clock serves all the comparisons below: online time when connected, the device's clock
  // otherwise.
  const DateTime reference = NetworkUtils::HasConnection() ? TimeSync::GetOnlineTime() : DateTime::Now();
  if (TimeUtils::IsNewDay(reference, GameState->CurrentPlayingGameDate)) {
    // The time that was compared is the one stored, so the next comparison uses the same clock.
    GameState->CurrentPlayingGameDate = reference;
    GameState->AppOpenAdCountPerDay = 0;
    GameState->CatOfferTrialCountPerDay = 0;
  }
  // The free rewarded ads keep their own day, separate from the one above, so either counter can
  // reset without the other.
  if (TimeUtils::IsNewDay(reference, GameState->startTimeWatchFreeRWAds)) {
    GameState->startTimeWatchFreeRWAds = reference;
    GameState->countRWAdsFreeForRemoveAds = 0;
  }
  // Calendar dates are compared, not elapsed hours: a reward taken at 23:50 is due again at 00:10.
  // A clock set back gives an earlier date and shows nothing. The last day is not moved here, only
  // the popup is opened.
  if (GameState->IsGoldMembershipSubscriptionPurchased &&
      reference.Date() > GameState->LastDayReceiveGoldDailyReward.Date())
    if (auto* hub = MenuManager::Instance()) hub->DisplayGoldMembershipSubDailyReward();
}

// ---- The configuration chain ---------------------------------------------------------------

void GameManager::OnRemoteConfigReady(bool isOnline) {
  // Kept for the rest of start-up: the ad waits, the start hooks and the configuration steps all
  // read it.
  isLoadConfigOnline = isOnline;
  if (GameState && GameState->IsFirstTime())
    if (auto* analytics = GameAnalyticsManager::Instance()) analytics->FTUE_Events(1);
  // Goes before the ad check, because AdsOffForDevice on the next line asks this manager.
  if (auto* vital = HBVitalManager::Instance()) vital->UpdateRemoteConfig();
  if (!AdsOffForDevice() && isLoadConfigOnline && ConsentAllowsAds())
    if (auto* ads = GameAdsManager::Instance()) ads->Init();
  RemoteConfigUpdate(isLoadConfigOnline);

  GameIAPManager = std::make_shared<::GameIAPManager>();
  engine::Ref<GameManager> self(this);
  if (auto* store = IAPManager::Instance())
    store->RemoteConfigUpdate(isLoadConfigOnline, [self] {
      if (auto* s = IAPManager::Instance()) s->InitIAPStore();
      // Tells LoadingGameConfigs to wait for the store. If this callback runs only after that
      // check, start-up goes on without waiting.
      if (GameManager* me = self.Get()) me->isNeedToWaitingForInitIAP = true;
    });

  // The bundle check answers once; past the bound the built-in tables are used and a late answer
  // is dropped.
  auto answered = std::make_shared<bool>(false);
  // Shared by the bound and the fetch: whichever calls first sets the flag and loads the tables,
  // and the other returns at once. Without it a late answer would load the tables and run the
  // configuration steps twice.
  auto onBundle = [self, answered](bool ok, const std::string& path) {
    if (*answered || !self) return;
    *answered = true;
    self->DatabaseLoad(ok, path, [self] {
      if (self) self->ConfigFanOut();
    });
  };
  // Started before the fetch, so the bound is already counting however long the fetch takes. With
  // no bundle manager the answer is given directly, as success with an empty path, which
  // DatabaseLoad turns into the built-in tables.
  StartRoutine(BundleCheckBound(onBundle));
  if (auto* content = AssetBundleManager::Instance())
    content->FetchDataConfigsFromServerIfNeeded(onBundle);
  else
    onBundle(true, "");
}

engine::Routine GameManager::BundleCheckBound(std::function<void(bool, const std::string&)> onBundle) {
  co_await engine::WaitRealtime{serviceWaitSeconds};
  // If the chain has already ended there is nothing to rescue, so neither the warning nor the
  // second answer is given.
  if (!isInitRemoteConfigDone) {
    engine::Log::Warning("[GameManager] The configuration bundle check did not answer in time; built-in tables");
    onBundle(false, "");
  }
}

void GameManager::DatabaseLoad(bool isDownloadSuccess, const std::string& savedConfigsPath,
                               std::function<void()> callBack) {
  if (auto* db = DatabaseManager::Instance()) {
    // A bundle is read only when the check succeeded and also gave a path; success alone means the
    // built-in tables.
    if (isDownloadSuccess && !savedConfigsPath.empty())
      db->LoadConfigsFromAssetBundle(savedConfigsPath);
    else
      db->LoadConfigsFromResource();
  }
  // The save was read before the tables: its equipment is held to them now.
  if (GameState) GameState->RepairEquipment();
  // Runs after the repair, so the configuration steps see equipment that agrees with the tables.
  if (callBack) callBack();
}

void GameManager::ConfigFanOut() {
  // Unlike the start hooks, these steps run one after another within a single call, with no frame
  // between them.
  for (const StartupStep& step : GameStartupPlan().configure) {
    step.run(*this, isLoadConfigOnline);
    if (step.barAfter >= 0) Bar(step.barAfter);
  }
  // Set last: it lets LoadingGameConfigs go on, which must not happen while steps are still to
  // run.
  isInitRemoteConfigDone = true;
}

void GameManager::RemoteConfigUpdate(bool isOnline) {
  auto& settings = Eng().settings();
  if (!isOnline) {
    // The current value is the default, so a missing key changes nothing, and a cached number
    // outside the range is ignored in favour of the build's own.
    const float cached = settings.GetFloat("GameManager_iap_timeout", _iapTimeout);
    if (RemoteConfigReader::InRange(cached, 0, RemoteConfigReader::MaxDurationSeconds)) _iapTimeout = cached;
    // The console's switch is never read back from the device: the settings file is the
    // player's to edit. Offline it stays as the build has it.
    _enableMultiTouch = RemoteConfigReader::ReadCachedBool("GameManager_enable_multi_touch", _enableMultiTouch);
  }

  // Analytics start on every launch, online or not.
  if (auto* analytics = GameAnalyticsManager::Instance()) {
    // Initialised before the start event and the user id are sent through it.
    analytics->InitFirebaseEvent();
    const int att = ATTManager::Instance() ? ATTManager::Instance()->Status() : 0;
    analytics->GameStart(att, 1);
    const std::string& deviceId = Eng().platform().device.deviceUniqueIdentifier;
    engine::Log::Debug("@@====> Set Firebase & Crashlytics UserId: {}", deviceId);
    if (GameState) engine::Log::Debug("@@====> GameState.UserDeviceId: {}", GameState->UserDeviceId);
    analytics->SetUserId(deviceId);
  }

  const std::string text = GameConfigManager ? GameConfigManager->GetValueString("config_game", "") : "";
  nlohmann::json doc = engine::ParseJson(text);
  // Text that is not a JSON object becomes an empty one, so the lookups below find nothing and the
  // settings keep their values, apart from the cheat switch, which turns off.
  if (!doc.is_object()) doc = nlohmann::json::object();
  auto cheat = doc.find("cheat");
  // Assigned on every call: a missing list, a value that is not a string or a list without this
  // version all give false, so an earlier true does not linger.
  IsCheatEnable = cheat != doc.end() && cheat->is_string() &&
                  CheatListNamesVersion(cheat->get<std::string>(), Eng().application().version);
  if (auto v = RemoteConfigReader::NumberAsFloat(doc, "iap_timeout", 0, RemoteConfigReader::MaxDurationSeconds,
                                                 "GameManager"))
    _iapTimeout = *v;
  // The type is tested first because get<bool> throws on a value of another type, such as the
  // string "true".
  if (auto v = doc.find("enable_debug_console"); v != doc.end() && v->is_boolean()) IsEnableDebugConsole = v->get<bool>();
  if (auto v = doc.find("enable_multi_touch"); v != doc.end() && v->is_boolean()) _enableMultiTouch = v->get<bool>();

  Eng().platform().input.multiTouchEnabled = _enableMultiTouch;

  RemoteConfigReader::WriteCachedBool("GameManager_cheat_enable", IsCheatEnable);
  // Stores the merged value, so a later offline launch starts from the last one accepted here.
  settings.SetFloat("GameManager_iap_timeout", _iapTimeout);
  RemoteConfigReader::WriteCachedBool("GameManager_enable_multi_touch", _enableMultiTouch);
  settings.Save();

  if (auto* monetizr = MonetizrSponsoredManager::Instance(); monetizr && GameConfigManager)
    monetizr->RemoteConfigInit(*GameConfigManager);
}

// ---- Other operations ----------------------------------------------------------------------

bool GameManager::CheckShopAdsReady(ShopPopupItemType shopType, DateTime currentTime) const {
  auto* ads = GameAdsManager::Instance();
  // Without an ads manager there is no cooldown to respect, so the item counts as ready.
  if (!ads) return true;
  int remain = 0;
  // Ready means that no countdown should run, hence the negation. The remaining time is a required
  // output that is not needed here.
  return !ads->ShouldStartAdsCountDown(currentTime, shopType, ads->GetAdsCooldownDuration(shopType), remain);
}

void GameManager::LoadCutSceneManager() {
  if (isLoadedCutSceneManager) return;
  auto* loader = HBAssetLoader::Instance();
  engine::GameObject* go = loader ? loader->LoadSceneObject("CutsceneManager", &gameObject().transform()) : nullptr;
  // The loaded flag stays false on this path, so a later call tries again.
  if (!go) return;  // the cutscenes come with the training room
  cutSceneManagerSceneObject = go;
  if (CutsceneManager* cutscenes = go->GetComponent<CutsceneManager>()) {
    isLoadedCutSceneManager = true;
    cutscenes->RemoteConfigUpdate();
  }
  // Switched off only after the component has taken its configuration; SetActiveCutSceneGame turns
  // it on when needed.
  go->SetActive(false);
}

void GameManager::SetActiveCutSceneGame(bool isActive, std::function<void()> callback) {
  if (engine::GameObject* go = cutSceneManagerSceneObject.Get(); go && go->activeSelf() != isActive) go->SetActive(isActive);
  // Called even when there is no cutscene object or its state already matched, so the caller's
  // next step is not lost.
  if (callback) callback();
}

void GameManager::SetActiveEventSystem(bool isActive) {
  // The handle is kept after the first lookup, so switching the event system back on does not
  // depend on finding an object that this method has itself switched off.
  if (!eventSystemObject_) {
    if (engine::EventSystem* system = engine::EventSystem::current())
      eventSystemObject_ = &system->gameObject();
    else
      eventSystemObject_ = engine::GameObject::Find("EventSystem");
  }
  if (engine::GameObject* go = eventSystemObject_.Get(); go && go->activeSelf() != isActive) go->SetActive(isActive);
}

void GameManager::SetCamera(bool active) {
  if (engine::Camera* camera = MainCamera.Get()) camera->gameObject().SetActive(active);
}

void GameManager::CheckDefaultOutfit() {
  // Only a player who owns no outfit gets the first one; anyone else keeps what they have
  // equipped.
  if (!GameState || !GameState->OutfitItems.empty()) return;
  const auto first = OutfitDatabase::GetOutfitItem(0);
  if (!first) return;
  GameState->AddNewOutfitItem(first->ID, first->Name, first->Thumbnail);
  GameState->CurrentEquipOutfit = "Default";
}

void GameManager::OpenServicesLink() { Eng().platform().OpenURL(termsOfServiceUrl); }
void GameManager::OpenPolicyLink() { Eng().platform().OpenURL(privacyPolicyUrl); }

// Offline, the callback runs at once. Online, it runs only when the store is ready: the null
// passed as the give-up action means a failed attempt shows the alert and calls nothing.
void GameManager::EnsureInitIAPManager(std::function<void()> callback) {
  if (NetworkUtils::HasConnection())
    StartRoutine(ReInitIAPManager(std::move(callback), nullptr));
  else if (callback)
    callback();
}

// Keeps the outcomes apart: store ready, no connection, and connected but given up. Empty actions
// are skipped.
void GameManager::EnsureInitIAPManager(std::function<void()> onInternetConnectSuccess,
                                       std::function<void()> onInternetConnectFail, std::function<void()> onGiveUp) {
  if (NetworkUtils::HasConnection())
    StartRoutine(ReInitIAPManager(std::move(onInternetConnectSuccess), std::move(onGiveUp)));
  else if (onInternetConnectFail)
    onInternetConnectFail();
}

engine::Routine GameManager::ReInitIAPManager(std::function<void()> finish, std::function<void()> isIAPDisable) {
  engine::Ref<IAPManager> store(IAPManager::Instance());
  // A store that is already initialised finishes here, before the loading popup is shown. Past
  // this point both exits must hide that popup again.
  if (store && store->IsInitialized()) {
    if (finish) finish();
    co_return;
  }
  engine::Ref<MenuManager> hub(MenuManager::Instance());
  if (hub) hub->ShowLoadingPopup(true);
  // The store may answer after this routine has given up (or its owner is gone): its callbacks
  // hold shared flags and handles, never this frame's locals.
  struct Check {
    // The first flag says that the store answered, the second that the answer was yes. A refusal
    // sets only the first.
    bool isCheckingFinish = false;
    bool isEnableIAP = false;
  };
  auto check = std::make_shared<Check>();
  engine::Ref<GameManager> self(this);
  if (store)
    store->RemoteConfigUpdate(
        isLoadConfigOnline,
        [check, store, self] {
          if (IAPManager* s = store.Get()) s->InitIAPStore();
          if (GameManager* me = self.Get()) {
            // The shop manager is made anew and configured before the flags are set, so the
            // routine finds it in place when it goes on.
            me->GameIAPManager = std::make_shared<::GameIAPManager>();
            me->GameIAPManager->RemoteConfigUpdate();
          }
          check->isCheckingFinish = check->isEnableIAP = true;
        },
        [check] { check->isCheckingFinish = true; });
  const double start = Eng().time().time;
  while (!check->isCheckingFinish && Eng().time().time - start < _iapTimeout) co_await engine::NextFrame{};
  // Read once after the wait: an answer that arrives past the timeout still runs its callback, but
  // this attempt has already been decided as a failure.
  const bool isEnableIAP = check->isEnableIAP;
  if (isEnableIAP) {
    while (store && !store->IsInitialized() && !store->IsInitFinished()) co_await engine::NextFrame{};
    if (store && store->IsInitialized()) {
      // Reconnect listeners run before the caller's action, and the loading popup is hidden only
      // after both.
      OnReconnectFinish.Invoke();
      if (finish) finish();
      if (hub) hub->ShowLoadingPopup(false);
      co_return;
    }
  }
  if (hub) {
    // Reached on a refusal, on a timeout, and when the store ended its initialisation without
    // success.
    hub->DisplayAlertIAPUnavailable();
    hub->ShowLoadingPopup(false);
  }
  if (isIAPDisable) isIAPDisable();
}

void GameManager::OnApplicationPause(bool paused) {
  // Resume: the offline seconds again; the offline-earnings check again only while the pet is
  // out, so a player without the pet is not paid for time in the background.
  if (paused || !GameState) return;
  UpdateOfflineTimeSeconds();
  const GameRoomManager* room = GameRoomManager::Instance();
  // Each link may be missing, for instance before a room is loaded; the pet is then null and only
  // the offline seconds are updated.
  const PetPatrolHandler* pets = room ? room->PetPatrolHandler() : nullptr;
  const PetBehavior* pet = pets ? pets->PetBehavior() : nullptr;
  if (pet && pet->gameObject().activeInHierarchy())
    if (MainMenu* screen = MainMenu::Instance()) screen->CheckOfflineEarningRewardRoutine();
}

void GameManager::OnDestroy() {
  // Drops the subscribers before the base class finishes the teardown, so the callbacks and
  // whatever they captured are released here.
  OnReconnectFinish.Clear();
  CallbackWhenLoadGameDone.Clear();
  StateLoaded.Clear();
  Singleton<GameManager>::OnDestroy();
}
