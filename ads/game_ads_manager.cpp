/*
 * Owns the mediation and bidding adapters and the state around them: the gate that allows ads, the
 * showing flag with its sound pause, the countdowns and the values of the shop offers. Awake and
 * Start set the defaults and build the mediation adapter, while the bidding adapter is built
 * separately once its switches are on. Each frame first checks for an ad that has stopped
 * reporting, then, after game loading has finished, advances the countdowns, polls the load queue
 * about once a second and may fire the idle trigger. The adapters report back through callbacks
 * and the two show/close methods.
 */
#include "ads/game_ads_manager.h"

#include <fmt/format.h>

#include "ads/bigo_ads_manager.h"
#include "ads/max_ads.h"
#include "ads/ump_consent_manager.h"
#include "core/game_manager.h"
#include "core/game_sound_manager.h"
#include "core/game_state.h"
#include "core/hb_vital_manager.h"
#include "core/network_utils.h"
#include "engine/log.h"
#include "room/game_offline_earning_manager.h"
#include "room/game_room_manager.h"
#include "sdk/bidding_ads_service.h"
#include "sdk/mediation_ads_service.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"

namespace {
const char* kWeeklyPolicy =
    "This is auto-renewable subscription. Payment will charged to your account at the purchase confirmation. The "
    "billing cycle of this subscription is weekly. Subscription will automatically renews unless it is turned off at "
    "least 24 hours before the cycle ends. Your account will be charged renewal within 24 hours before the "
    "subscription end. This subscription isn\u2019t required for playing or unlocking any content of this game. You "
    "can manage and cancel the subscription anytime in your account setting. For more information, please click the "
    "links below.";

// Replaces the first match only, which is enough because the weekly text holds the word once. A
// text without it comes back unchanged.
std::string Monthly(std::string text) {
  const std::string from = "weekly";
  if (auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), "monthly");
  return text;
}

// Money per second. Without a player state it is 0, so the money part of each offer below becomes
// 0 as well.
double Income() {
  const GameState* state = GameManager::CurrentState();
  return state ? state->TotalMoneyPerSecond() : 0;
}
}  // namespace

void GameAdsManager::Awake() {
  Singleton<GameAdsManager>::Awake();
  // A duplicate object stops here; otherwise it would clear the initialisation flags of networks
  // already running under the first one.
  if (Instance() != this) return;
  // The networks' flags belong to this launch.
  MAXAds::MAXInitFinished = false;
  BigoAdsManager::BIGOInitFinished = false;
  // Fills in only an empty text, so one that was set beforehand stays.
  if (policyDescription.empty()) policyDescription = kWeeklyPolicy;
  if (goldMembershipPolicy.empty()) goldMembershipPolicy = Monthly(kWeeklyPolicy);
  LevelShowGoldMembershipNoticePopups = SplitNoticeLevels(levelShowGoldMembershipNoticePopups);
}

AdsPolicyCallbacks GameAdsManager::Callbacks() {
  // The adapters keep these callbacks, so each checks through the reference that the manager still
  // exists before calling it.
  engine::Ref<GameAdsManager> self(this);
  return {[self](const std::string& type, double amount) {
            if (self) self->RewardedVideoAdRewarded(type, amount);
          },
          [self] {
            if (self) self->AdOpened();
          },
          [self] {
            if (self) self->AdClosed();
          }};
}

void GameAdsManager::Start() {
  // A service set before Start is kept; the local one only fills a gap.
  if (!mediationService) mediationService = std::make_shared<sdk::LocalMediationAdsService>();
  if (!biddingService) biddingService = std::make_shared<sdk::LocalBiddingAdsService>();
  if (maxApplovinSupport) {
    _maxApplovin = std::make_unique<MAXAds>(
        *this, mediationService, maxSDKKey,
        MAXAds::Units{maxIosBannerUnitId, maxAndroidBannerUnitId, maxIosInterstitialUnitId,
                      maxAndroidInterstitialUnitId, maxIosRewardedUnitId, maxAndroidRewardedUnitId},
        Callbacks());
  }
  // The countdowns start at their full length, not at zero.
  ISRemaining_New = _ISCountdown_new;
  ISRWRemaining_New = _ISRWCountdown_new;
  ISIdleRemaining_new = _ISIdleCountdown_new;
  cachedAdsQueue_.clear();
  IsCanShowIntroPopup = true;
  numberOfAdsShowed = 0;
}

void GameAdsManager::CreateBigoIfNeeded() {
  if (!bigoSupport || !bigoBiddingEnable) return;
  if (!biddingService) biddingService = std::make_shared<sdk::LocalBiddingAdsService>();
  // One adapter while its keys stay the same: a re-read of the configuration changes nothing.
  const std::string from = fmt::format("{}|{}|{}|{}|{}", bigoAppKey_Android, bigoAppKey_Ios, bigoAndroidBannerUnitId,
                                       bigoAndroidInterstitialUnitId, bigoAndroidRewardedUnitId);
  // The joined keys act as a fingerprint. The same string with an adapter in place leaves that
  // adapter and its loaded ads alone; a changed one builds a replacement, and the old adapter
  // destroys its ads as it goes.
  if (_bigo && from == bigoBuiltFrom_) return;
  bigoBuiltFrom_ = from;
  _bigo = std::make_unique<BigoAdsManager>(
      *this, biddingService,
      BigoAdsManager::Keys{bigoAppKey_Ios, bigoAppKey_Android, bigoIosBannerUnitId, bigoAndroidBannerUnitId,
                           bigoIosInterstitialUnitId, bigoAndroidInterstitialUnitId, bigoIosRewardedUnitId,
                           bigoAndroidRewardedUnitId},
      Callbacks());
  // Initialised on the spot, since the general Init may have run before this adapter existed.
  _bigo->Init();
}

void GameAdsManager::Init() {
  // Set for early and late starts alike, which stops TryLateInit from initialising the networks
  // again.
  initDone_ = true;
  if (MaxPresent()) _maxApplovin->Init();
  if (bigoSupport && bigoBiddingEnable && _bigo) _bigo->Init();
}

void GameAdsManager::TryLateInit() {
  // A start without an online configuration never initialised the networks; they start as soon as
  // the connection and the gate allow.
  if (initDone_ || !NetworkUtils::HasConnection() || !AdGateOpen()) return;
  engine::Log::Info("[GameAdsManager] Initialising the ad networks late");
  Init();
}

// Closed while the vital manager reports its ads state as active or consent does not yet allow
// loading. A manager that does not exist does not close the gate.
bool GameAdsManager::AdGateOpen() const {
  if (const HBVitalManager* vital = HBVitalManager::Instance(); vital && vital->IsVitalActive_Ads()) return false;
  if (const UMPConsentManager* consent = UMPConsentManager::Instance(); consent && !consent->AvailableToLoadAds())
    return false;
  return true;
}

// Here beside the gate and the frame: offline, the frame asks it every time, taken into it.
namespace {
[[gnu::always_inline]] inline bool RewardedReady(const GameAdsManager& ads) {
  if (!ads.AdGateOpen()) return false;
  // When the mediation network is present its answer is final; the bidding adapter is asked only
  // in its absence.
  if (ads.MaxPresent()) return ads.Max()->IsRewardedReady();
  if (ads.BigoUsable(AdsType::rewardedAd)) return ads.Bigo()->IsRewardedReady();
  return false;
}
}  // namespace

bool GameAdsManager::IsRewardedReady() const { return RewardedReady(*this); }

bool GameAdsManager::OwnsAdRemoval() {
  const GameState* state = GameManager::CurrentState();
  // An unknown player state counts as not owning the removal.
  return state && !state->NoAnyRemoveAdsPurchased();
}

bool GameAdsManager::BigoUsable(AdsType format) const {
  // The general switches and the adapter itself come first, then the switch of the single format.
  // Asking with noneTypeAd tests only the general part.
  if (!bigoSupport || !bigoBiddingEnable || !_bigo) return false;
  switch (format) {
    case AdsType::bannerAd: return bigoBiddingBannerEnable;
    case AdsType::interstitiaAd: return bigoBiddingInterstitialEnable;
    case AdsType::rewardedAd: return bigoBiddingRewardedVideoEnable;
    case AdsType::noneTypeAd: return true;
  }
  return false;
}

void GameAdsManager::FirstPreLoadAds() {
  if (const HBVitalManager* vital = HBVitalManager::Instance(); vital && vital->IsVitalActive_Ads()) return;
  AddQueueLoadCachedAds(0, AdsType::interstitiaAd);
  AddQueueLoadCachedAds(1, AdsType::rewardedAd);
}

void GameAdsManager::AttempingShowAd() {
  isAdShowing = true;
  // Start of the time limit checked in UpdateShowingBound.
  showingSince_ = engine::Time::unscaledTime();
  if (GameSoundManager* sound = GameSoundManager::Instance()) sound->PauseAll();
}

void GameAdsManager::AttempingCloseAd() {
  // Makes repeated calls harmless: a dismiss, an error and the time limit may all report the end
  // of one show, but the sound is resumed once.
  if (!isAdShowing) return;
  isAdShowing = false;
  if (GameSoundManager* sound = GameSoundManager::Instance()) sound->ResumeAll();
}

void GameAdsManager::AdClosed() {
  // Runs after a rewarded ad too, so that also restarts the interstitial and idle countdowns. The
  // separate countdown after rewarded ads is not touched here.
  ISRemaining_New = _ISCountdown_new;
  ISIdleRemaining_new = _ISIdleCountdown_new;
}

void GameAdsManager::ShowMediationDebugger() {
  if (AdGateOpen() && MaxPresent()) _maxApplovin->ShowMediationDebugger();
}

void GameAdsManager::UpdateShowingBound() {
  if (!isAdShowing || engine::Time::unscaledTime() - showingSince_ < adShowingBoundSeconds) return;
  engine::Log::Warning("[GameAdsManager] The ad on screen did not report within {} s; it is given up",
                       adShowingBoundSeconds);
  // The flag does not say which network owns the ad, so both are asked to abandon. The flag and
  // the sound follow afterwards, because the bidding adapter's AbandonShow leaves them alone.
  for (IGameAds* network : {_maxApplovin.get(), _bigo.get()})
    if (network) network->AbandonShow();
  AttempingCloseAd();
}

// ---- The frame (its two steps are taken into it) ----

[[gnu::always_inline]] inline void GameAdsManager::UpdateRandomCountdown(float dt) {
  const GameState* state = GameManager::CurrentState();
  if (!state || !state->IsFinishBeginningTutorial()) return;
  // With a connection or a ready rewarded ad the interval runs down, and the flag is set once it
  // drops below zero: 0.01 s left minus a frame of 0.016 s gives -0.006. With neither, the
  // interval is ended at once.
  if (NetworkUtils::HasConnection() || RewardedReady(*this)) {
    _RWRandomShowIntervalRemaining -= dt;
    if (_RWRandomShowIntervalRemaining < 0) _RWRandomShown = true;
  } else {
    _RWRandomShowIntervalRemaining = -1;
    _RWRandomShown = true;
  }
}

namespace {
[[gnu::always_inline]] inline bool IdleAdsAllowed(const GameAdsManager& ads) {
  const GameRoomManager* room = GameRoomManager::Instance();
  // Without a room there is no idle play to measure, so a missing room blocks the idle ad, whereas
  // a missing main menu or menu manager does not.
  if (!room || room->IsLevelUpInProgress()) return false;
  if (room->CurrentExercise() != Exercise::Training && room->CurrentExercise() != Exercise::Submain) return false;
  if (const MainMenu* screen = MainMenu::Instance(); screen && screen->IsOpenFullTabMenuPopup()) return false;
  MenuManager* hub = MenuManager::Instance();
  return !hub || !hub->HasOpenPopup(ads.exceptionListPopupToCheckingOpen);
}
}  // namespace


[[gnu::always_inline]] inline void GameAdsManager::UpdateIdleAds(float dt) {
  // Freezes the countdown without resetting it: with 12 s left when a blocking popup opens, 12 s
  // are still left after it closes.
  if (!IdleAdsAllowed(*this)) return;
  if (ISIdleRemaining_new > 0) {
    ISIdleRemaining_new -= dt;
    return;
  }
  // Restarted before the trigger fires, so a trigger that ends up showing nothing still waits a
  // full period before the next try.
  ISIdleRemaining_new = _ISIdleCountdown_new;
  FireTrigger(TriggerISRevampPoint::idle);
}

void GameAdsManager::Update() {
  // Stands before the loading check, so an ad that got stuck while the game was still loading is
  // also given up.
  if (isAdShowing) UpdateShowingBound();
  const GameManager* gm = GameManager::Instance();
  if (gm && !gm->LoadingStartGameFinished) return;
  const float dt = engine::Time::unscaledDeltaTime();
  // Stops falling once below zero, so an elapsed countdown rests slightly negative. DescribeState
  // clamps it to 0 for that reason.
  if (ISRemaining_New >= 0) ISRemaining_New -= dt;
  if (ISRWRemaining_New >= 0) ISRWRemaining_New -= dt;
  if (_intervalCheckQueueLoadAds > 0) {
    _intervalCheckQueueLoadAds -= dt;
  } else {
    // One second between checks, about 60 frames at 60 frames per second. The late start is tried
    // first, so networks it initialises are already started when the queue is looked at.
    _intervalCheckQueueLoadAds = 1;
    TryLateInit();
    LoadCachedFromQueue();
  }
  UpdateRandomCountdown(dt);
  UpdateIdleAds(dt);
}

// ---- Offer and reward values ----

GameAdsManager::IAPReward GameAdsManager::FetchRemoveAdIAPReward() const {
  // Minutes of current income turned into money: at 100 per second, 30 minutes give 100 * 30 * 60
  // = 180000. The other offers use the same formula.
  return {removeAdCoinsReward, Income() * removeAdInstantMoneyMinute * 60, removeAdAdSkipTicket};
}

std::pair<GameAdsManager::IAPReward, float> GameAdsManager::FetchSubscriptionIAPReward() const {
  const GameOfflineEarningManager* offline = GameOfflineEarningManager::Instance();
  return {{subscriptionCoinsReward, Income() * subscriptionInstantMoneyMinute * 60, subscriptionAdSkipTicket},
          offline ? offline->MaxEarningTimeRemoveAdsTime() : 0.0f};
}

GameAdsManager::GoldReward GameAdsManager::FetchGoldMemberShipIAPReward() const {
  return {instantCoinReward, Income() * instantMoneyRewardMinute * 60, dailyCoinReward,
          Income() * dailyMoneyRewardMinute * 60};
}

std::pair<int, int> GameAdsManager::FetchGoldMemberShipIAPTimeMoneyReward() const {
  // Whole hours, with the remainder cut off: 90 minutes give 1.
  return {instantMoneyRewardMinute / 60, dailyMoneyRewardMinute / 60};
}

double GameAdsManager::FetchStarterPackInstantMoneyReward() const { return Income() * starterPackInstantMoneyMinute * 60; }
double GameAdsManager::FetchEpicPackInstantMoneyReward() const { return Income() * epicPackInstantMoneyMinute * 60; }
double GameAdsManager::FetchLegendaryPackInstantMoneyReward() const {
  return Income() * legendaryPackInstantMoneyMinute * 60;
}

bool GameAdsManager::IsGoldMembershipLevelConditionValid() const {
  const GameState* state = GameManager::CurrentState();
  return state && state->Progress >= enableLevelGoldMembershipIAP;
}

bool GameAdsManager::IsSubscriptionLevelConditionValid() const {
  const GameState* state = GameManager::CurrentState();
  // Either route is enough, the player's progress or the number of app opens. Without a player
  // state the offer stays closed.
  return state && (state->Progress >= enableSubscriptionLevel || state->appOpenCounts >= enableSubscriptionSession);
}

std::string GameAdsManager::DescribeState() const {
  auto line = [](const char* format, bool loaded, bool showing, const std::string& rest) {
    return fmt::format("{:<13} {}{}{}\n", format, loaded ? "loaded" : "not loaded", showing ? ", showing" : "", rest);
  };
  const bool maxBanner = _maxApplovin && _maxApplovin->HasBanner();
  const bool bigoBanner = _bigo && _bigo->HasBanner();
  std::string out;
  out += line("banner:", maxBanner || bigoBanner, bannerFooterOpen_, bannerWanted_ ? ", wanted" : "");
  // Passes false for showing, as full-screen ads share the single "ad showing" line below.
  out += line("interstitial:", IsInterstitialReady(), false,
              fmt::format(", cool-down {:.1f} s after an interstitial, {:.1f} s after a rewarded ad",
                          std::max(0.0f, ISRemaining_New), std::max(0.0f, ISRWRemaining_New)));
  out += line("rewarded:", IsRewardedReady(), false, "");
  out += fmt::format("ad showing: {}\n", isAdShowing ? "yes" : "no");
  out += fmt::format("idle: {:.1f} s to the idle interstitial\n", std::max(0.0f, ISIdleRemaining_new));
  out += fmt::format("counters: ads shown {}, battle-pass wins {}/{}, trigger points {}\n", numberOfAdsShowed,
                     ISBattlePassCounter_New, ISBattlePassCount_New, TriggerIsAdsRevampPoints.size());
  std::string queue;
  // Any entry that is not an interstitial is printed as rewarded, so a further queued type would
  // need its own case here.
  for (const auto& e : cachedAdsQueue_) queue += e.adsType == AdsType::interstitiaAd ? " interstitial" : " rewarded";
  out += fmt::format("queue:{}{}\n", queue.empty() ? " empty" : queue,
                     currentLoadCachedAdProcess_ && currentLoadCachedAdProcess_->IsProcessing ? " (one loading)" : "");
  return out;
}
