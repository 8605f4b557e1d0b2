/*
 * Connects the ad policy to the mediation SDK: requests go down to the service, and its events
 * come back through one listener. Init must run first, and the full set of handlers is installed
 * only when the SDK reports its start. A full-screen show keeps its caller's actions in
 * rewardedShow_ or interstitialShow_ until the ad is hidden, fails or is abandoned. Each of these
 * endings also queues a new load with the policy, and load reports release the queue's running
 * entry. Prices from loaded ads are kept for the comparison with the bidding network.
 */
#include "ads/max_ads.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ads/game_ads_manager.h"
#include "core/data_helper.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/save_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "services/game_analytics_manager.h"

namespace {
// May be null, so callers test the result before each use.
GameAnalyticsManager* Analytics() { return GameAnalyticsManager::Instance(); }
::AdInfo Described(const sdk::AdInfo& info) {
  return {info.networkName, info.adUnitId, sdk::ToString(info.format), info.revenue};
}
// The wait doubles with each failure and stops growing at the sixth: attempt 1 gives 2, attempt 3
// gives 8, attempt 6 and later give 64.
double RetryDelay(int attempt) { return std::pow(2.0, std::min(6, attempt)); }
}  // namespace

// Only stores its arguments; the SDK is not touched until Init.
MAXAds::MAXAds(GameAdsManager& target, std::shared_ptr<sdk::MediationAdsService> service, std::string sdkKey,
               const Units& units, AdsPolicyCallbacks callbacks)
    : _target(target),
      service_(std::move(service)),
      _sdkKey(std::move(sdkKey)),
      // The game runs as the Android build.
      _bannerAdUnitId(units.bannerAndroid),
      _interstitiaAdUnitId(units.interstitialAndroid),
      _rewardedAdUnitId(units.rewardedAndroid),
      _rewardedCallback(std::move(callbacks.rewarded)),
      _openedCallback(std::move(callbacks.opened)),
      _closedCallback(std::move(callbacks.closed)) {}

void MAXAds::Init() {
  sdk::MediationAdsService::Listener l;
  // Until the SDK has started only this event is handled. The listener is set before InitializeSdk
  // so that the start report cannot be missed.
  l.initialized = [this] { OnInitialized(); };
  service_->SetListener(std::move(l));
  service_->SetSdkKey(_sdkKey);
  service_->SetVerboseLogging(false);
  service_->InitializeSdk();
  service_->SetCreativeDebuggerEnabled(false);
  const GameState* state = GameManager::CurrentState();
  // Without a game state the user id is sent as an empty string.
  service_->SetUserId(state ? state->UserDeviceId : "");
}

void MAXAds::OnInitialized() {
  sdk::MediationAdsService::Listener l;
  // The start is handled once: a repeated report must not create a second banner.
  l.initialized = [] {};
  l.loaded = [this](const sdk::AdInfo& info) { OnLoaded(info); };
  l.loadFailed = [this](sdk::AdFormat format, const std::string&, int) { OnLoadFailed(format); };
  l.displayed = [this](const sdk::AdInfo& info) { OnDisplayed(info); };
  l.displayFailed = [this](const sdk::AdInfo& info, int) { OnDisplayFailed(info); };
  l.hidden = [this](const sdk::AdInfo& info) { OnHidden(info); };
  l.rewardReceived = [this](const sdk::AdInfo& info) {
    // The reward event only marks the show. The policy's reward callback is handed over later,
    // when OnHidden ends the show.
    rewardedShow_.MarkRewarded();
    if (GameAnalyticsManager* a = Analytics()) a->VideoAdRewardReceivedEvent(Described(info));
  };
  l.revenuePaid = [this](const sdk::AdInfo& info) { OnRevenuePaid(info); };
  service_->SetListener(std::move(l));
  CreateBanner();
  if (GameAnalyticsManager* a = Analytics()) a->InitAnalyticsPlugin();
  // Set last, because the policy's load queue waits for this flag and its loads need the handlers
  // installed above.
  MAXInitFinished = true;
}

void MAXAds::CreateBanner() {
  // An empty unit id turns the banner off; the other banner methods make the same test.
  if (_bannerAdUnitId.empty()) return;
  // A new banner counts as not loaded until OnLoaded reports it.
  bannerLoaded_ = false;
  bannerCreated_ = true;
  service_->CreateBanner(_bannerAdUnitId);
}

void MAXAds::ShowMediationDebugger() { service_->ShowMediationDebugger(); }

void MAXAds::ShowBanner() {
  if (!_bannerAdUnitId.empty()) service_->ShowBanner(_bannerAdUnitId);
}

void MAXAds::HideBanner() {
  if (!_bannerAdUnitId.empty()) service_->HideBanner(_bannerAdUnitId);
}

void MAXAds::DestroyBanner() {
  if (_bannerAdUnitId.empty()) return;
  service_->DestroyBanner(_bannerAdUnitId);
  bannerLoaded_ = false;
  bannerCreated_ = false;
}

bool MAXAds::IsRewardedReady() const { return service_->IsReady(sdk::AdFormat::Rewarded, _rewardedAdUnitId); }
bool MAXAds::IsInterstitialReady() const {
  return service_->IsReady(sdk::AdFormat::Interstitial, _interstitiaAdUnitId);
}

void MAXAds::LoadRewardedVideo() { service_->Load(sdk::AdFormat::Rewarded, _rewardedAdUnitId); }

void MAXAds::LoadInterstitial() {
  // Logged for each load request, before a network is known, hence the "null" texts.
  if (GameAnalyticsManager* a = Analytics()) a->FullAdsRequestEvent("null", "null");
  service_->Load(sdk::AdFormat::Interstitial, _interstitiaAdUnitId);
}

void MAXAds::ShowRewardedVideo(const std::string& type, double amount) {
  // The show is begun before the readiness test, so that a failure in ShowRewarded has a caller to
  // report to. The two forms below keep the same order.
  rewardedShow_.BeginOffer(type, amount);
  ShowRewarded();
}

void MAXAds::ShowRewardedVideo(std::function<void()> finished, std::function<void()> watchFailed) {
  rewardedShow_.BeginFeature(std::move(finished), std::move(watchFailed));
  ShowRewarded();
}

void MAXAds::ShowRewardedVideo(const std::string& type, double amount, std::function<void()> finished,
                               std::function<void()> watchFailed) {
  rewardedShow_.BeginOfferWithCompletion(type, amount, std::move(finished), std::move(watchFailed));
  ShowRewarded();
}

void MAXAds::ShowRewarded() {
  // Not ready: nothing is marked showing, and the caller hears of the failure.
  if (!IsRewardedReady()) {
    rewardedShow_.FailRewarded();
    return;
  }
  // The policy hears of the attempt before the SDK is asked, so any report from the SDK comes
  // after it.
  _target.AttempingShowAd();
  service_->Show(sdk::AdFormat::Rewarded, _rewardedAdUnitId);
}

void MAXAds::ShowInterstitial(std::function<void()> finished) {
  // Unlike a rewarded show, nothing has begun yet at this point, so the finish action is called
  // directly and interstitialShow_ stays inactive.
  if (!IsInterstitialReady()) {
    engine::Log::Info("[MAXAds] Interstitial not ready at {}", _target.positionFullAds);
    if (GameAnalyticsManager* a = Analytics()) a->FullAdsShowNotReadyEvent();
    if (finished) finished();
    return;
  }
  if (GameAnalyticsManager* a = Analytics()) a->FullAdsShowReadyEvent(_target.positionFullAds);
  // The finish action is stored before Show, so that even an immediate report finds it.
  interstitialShow_.BeginInterstitial(std::move(finished));
  _target.AttempingShowAd();
  service_->Show(sdk::AdFormat::Interstitial, _interstitiaAdUnitId);
}

void MAXAds::AbandonShow() {
  // The given-up ad is replaced by a fresh load, as after a close.
  if (interstitialShow_.active()) {
    _target.AddQueueLoadCachedAds(1, AdsType::interstitiaAd);
    // Only a show still active is ended, so a caller whose show is already over does not hear of
    // it again.
    interstitialShow_.EndInterstitial();
  }
  if (rewardedShow_.active()) {
    _target.AddQueueLoadCachedAds(1, AdsType::rewardedAd);
    rewardedShow_.FailRewarded();
  }
}

// The bidding calls are programming errors on this adapter. ChooseNetwork takes the price from
// here and puts the question to the other network.
bool MAXAds::ClientBiddingBanner(double, const std::string&) { throw std::logic_error("MAXAds does not bid"); }
bool MAXAds::ClientBiddingInterstitial(double, const std::string&) { throw std::logic_error("MAXAds does not bid"); }
bool MAXAds::ClientBiddingRewardedVideo(double, const std::string&) { throw std::logic_error("MAXAds does not bid"); }

void MAXAds::OnLoaded(const sdk::AdInfo& info) {
  switch (info.format) {
    case sdk::AdFormat::Banner: {
      bannerLoaded_ = true;
      // The revenue of the loaded ad serves as its price when the networks are compared.
      bannerCurrentPrice = info.revenue;
      bannerCurrentNetwork = info.networkName;
      // The policy compares the prices and opens the footer, and only while it wants a banner.
      if (_target.BannerWanted()) _target.ShowBanner();
      return;
    }
    case sdk::AdFormat::Interstitial:
      // A success clears the failures, so the next failed load waits 2 again instead of continuing
      // the longer delays.
      _interstitialRetryAttempt = 0;
      interstitialCurrentPrice = info.revenue;
      interstitialCurrentNetwork = info.networkName;
      if (GameAnalyticsManager* a = Analytics()) a->FullAdsRequestSuccessEvent(info.networkName, _target.positionFullAds);
      // Lets the load queue move on; without it the entry would hold the queue until its timeout.
      _target.FinishProcessLoadCachedAds(AdsType::interstitiaAd);
      return;
    case sdk::AdFormat::Rewarded:
      _rewardedRetryAttempt = 0;
      rewardedVideoCurrentPrice = info.revenue;
      rewardedVideoCurrentNetwork = info.networkName;
      if (GameAnalyticsManager* a = Analytics()) a->RWAdsRequestSuccessEvent(info.networkName, SourceTypeAds::max);
      _target.FinishProcessLoadCachedAds(AdsType::rewardedAd);
      return;
  }
}

void MAXAds::OnLoadFailed(sdk::AdFormat format) {
  // A load path never touches the showing state of an ad on screen.
  GameAnalyticsManager* a = Analytics();
  // Banner failures pass through both branches: they are neither counted nor queued.
  if (format == sdk::AdFormat::Interstitial) {
    if (a) a->FullAdsRequestFailedEvent("null", "null");
    // Raised before the delay is computed, so the first failure waits 2 and not 1.
    ++_interstitialRetryAttempt;
    // The entry is released at once and the retry waits separately, so the other format can load
    // during the delay.
    _target.FinishProcessLoadCachedAds(AdsType::interstitiaAd);
    _target.AddQueueLoadCachedAds(RetryDelay(_interstitialRetryAttempt), AdsType::interstitiaAd);
  } else if (format == sdk::AdFormat::Rewarded) {
    if (a) a->VideoAdFailedToLoadEvent();
    ++_rewardedRetryAttempt;
    _target.FinishProcessLoadCachedAds(AdsType::rewardedAd);
    _target.AddQueueLoadCachedAds(RetryDelay(_rewardedRetryAttempt), AdsType::rewardedAd);
  }
}

void MAXAds::OnDisplayed(const sdk::AdInfo& info) {
  GameAnalyticsManager* a = Analytics();
  // A banner covers no gameplay, so it only logs and does not reach the opened callback.
  if (info.format == sdk::AdFormat::Banner) {
    if (a) a->EventBannerShow(SourceTypeAds::max);
    return;
  }
  if (a && info.format == sdk::AdFormat::Interstitial)
    a->FullAdsShowSuccessEvent(info.networkName, _target.positionFullAds, SourceTypeAds::max);
  if (a && info.format == sdk::AdFormat::Rewarded) a->VideoAdShowEvent(info.networkName, SourceTypeAds::max);
  if (_openedCallback) _openedCallback();
}

void MAXAds::OnDisplayFailed(const sdk::AdInfo& info) {
  if (info.format == sdk::AdFormat::Interstitial) {
    if (GameAnalyticsManager* a = Analytics()) a->LogEventFirebase("fullads_show_failed", "ads_network", info.networkName);
    _target.AddQueueLoadCachedAds(1, AdsType::interstitiaAd);
    _target.AttempingCloseAd();
    // The caller's finish action comes last, after the policy has been told that the show is over
    // and the replacement load is queued.
    interstitialShow_.EndInterstitial();
  } else if (info.format == sdk::AdFormat::Rewarded) {
    if (GameAnalyticsManager* a = Analytics()) a->VideoAdShowFailedEvent(Described(info));
    _target.AddQueueLoadCachedAds(1, AdsType::rewardedAd);
    // The same order as for an interstitial: the policy closes the attempt before the caller hears
    // of the failure.
    _target.AttempingCloseAd();
    rewardedShow_.FailRewarded();
  }
}

void MAXAds::OnHidden(const sdk::AdInfo& info) {
  if (info.format == sdk::AdFormat::Interstitial) {
    _target.AttempingCloseAd();
    _target.AddQueueLoadCachedAds(1, AdsType::interstitiaAd);
    if (GameAnalyticsManager* a = Analytics()) {
      a->LogEventFirebase("fullads_finish", "ads_network", info.networkName);
      a->LogEventAdjust(a->Token_fullads_finish());
      a->LogEventAppsflyer("fullads_finish", {});
    }
    if (_closedCallback) _closedCallback();
    // Ended last, so the game continues only after the policy and the closed callback have been
    // informed.
    interstitialShow_.EndInterstitial();
    return;
  }
  // A hidden banner needs no closing work.
  if (info.format != sdk::AdFormat::Rewarded) return;
  // The rewarded show ends first, unlike the interstitial above, so the reward is settled before
  // the closing steps and the save at the end.
  rewardedShow_.EndRewarded(_rewardedCallback);
  if (_closedCallback) _closedCallback();
  _target.AttempingCloseAd();
  _target.AddQueueLoadCachedAds(1, AdsType::rewardedAd);
  if (GameAnalyticsManager* a = Analytics()) {
    a->VideoAdFinishEvent(info.networkName);
    a->LogEventAdjust(a->Token_videoads_finish());
    a->LogEventAppsflyer("videoads_finish", {});
  }
  // Saving after the show has ended lets the save include what the reward changed.
  if (SaveManager* save = SaveManager::InstanceOrNull()) save->SaveGameRoutine();
}

void MAXAds::OnRevenuePaid(const sdk::AdInfo& info) {
  GameAnalyticsManager* a = Analytics();
  if (!a) return;
  a->AdRevenuePaid(Described(info));
  const double revenue = info.revenue;
  // The addition is posted to the engine's dispatcher instead of running inside the SDK's report.
  // Only the number is captured, so the task needs neither this adapter nor the ad info to still
  // exist.
  engine::Engine::Current().dispatcher().Post([revenue] { AccumulateDailyRevenue(revenue); });
}

void MAXAds::AccumulateDailyRevenue(double revenue) {
  float sum = static_cast<float>(static_cast<double>(DataHelper::GetFloat(kTroasCacheKey, 0)) + revenue);
  if (sum >= 0.01f) {
    if (GameAnalyticsManager* a = Analytics()) a->DailyAdRevenue(sum);
    sum = 0;
  }
  // Written on both paths, so a reported sum is not counted again.
  DataHelper::SetFloat(kTroasCacheKey, sum);
}
