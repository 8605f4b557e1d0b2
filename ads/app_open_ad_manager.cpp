/*
 * Keeps one app-open ad in memory and puts it on screen on request, within the limits set by the
 * remote configuration and the player state. A load replaces the held ad, a show first passes the
 * availability checks and attaches the event handlers, and a close, a failed show or a timeout
 * drops the ad, clears the showing flag and requests the next one. Loading and showing are both
 * refused while the consent form is being requested. The load counter ties each answer to its
 * request, and the showing flag follows the ad's own events, not the call to show it.
 */
#include "ads/app_open_ad_manager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ads/game_ads_manager.h"
#include "ads/ump_consent_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/remote_config_reader.h"
#include "engine/engine.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "services/game_analytics_manager.h"

namespace {
double Unscaled() { return engine::Engine::Current().time().unscaledTime; }
}  // namespace

void AppOpenAdManager::Awake() {
  Singleton::Awake();
  // Gives AppOpenID a value from the built-in placements, so a load made before the configuration
  // arrives has a unit id.
  SetPlatformId();
}

bool AppOpenAdManager::ConsentRunning() {
  const UMPConsentManager* consent = UMPConsentManager::Instance();
  return consent && consent->IsRequestingConsent();
}

void AppOpenAdManager::SetPlatformId() {
  AppOpenID = engine::Engine::Current().application().IsIOS() ? adPlacementIOS : adPlacementAndroid;
}

void AppOpenAdManager::RemoteConfigUpdate(bool isOnline, std::function<void()> finish) {
  nlohmann::json doc;
  if (isOnline) {
    doc = engine::ParseJson(RemoteConfigReader::ValueOf("config_app_open_ad"));
    // The unit ids are taken as text whether they come as a string or a bare number.
    if (doc.is_object())
      for (const char* id : {"Placement_ID_Android", "Placement_ID_IOS"})
        if (auto it = doc.find(id); it != doc.end() && it->is_number()) *it = it->dump();
  }
  // Being offline and receiving text that is not a JSON object both reach the reader as an empty
  // string.
  RemoteConfigReader r("AppOpenAdManager", isOnline, doc.is_object() ? doc.dump() : std::string());
  r.Bool("Enable", enable)
      .String("Placement_ID_Android", adPlacementAndroid)
      .String("Placement_ID_IOS", adPlacementIOS)
      .Bool("EnableOpenAppTrigger", enableOpenAdTrigger)
      .Bool("EnableResumeAppTrigger", enableResumeAdTrigger)
      .Float("FeatureActiveDelaySecond", featureActiveDelaySecond)
      .Float("IntervalAdSecond", intervalAdSecond)
      .Float("PauseAppCountdownSecond", pauseAppCountdownSecond)
      .Int("MaxAdsPerDay", maxAdPerDay);
  r.Save();
  // The placements may just have changed, so the id is picked again; it takes effect at the next
  // load, not on an ad already held.
  SetPlatformId();
  if (finish) finish();
}

bool AppOpenAdManager::IsAdAvailable() const {
  const GameState* state = GameManager::CurrentState();
  if (!ad_ || !ad_->CanShowAd() || !state) return false;
  const DateTime now = DateTime::Now();
  // The expiry and the daily limit are both exclusive: an ad loaded at 10:00 is refused from 14:00
  // on, and with a maximum of 5 a count of 4 passes while 5 does not.
  return now < _expireTime && now >= state->NextTimeAvailableForShowAppOpenAd &&
         state->TotalPlayedTime >= featureActiveDelaySecond && state->AppOpenAdCountPerDay < maxAdPerDay &&
         state->NoAnyRemoveAdsPurchased() && state->IsFinishBeginningTutorial();
}

void AppOpenAdManager::DropAd() {
  if (ad_) ad_->Destroy();
  ad_.reset();
}

void AppOpenAdManager::LoadAppOpenAd(std::function<void()> finish) {
  // Returns before the held ad is dropped, and without running `finish`.
  if (ConsentRunning()) return;
  DropAd();
  if (!network) network = std::make_unique<sdk::LocalAppOpenAdsService>();
  // Numbers the request. If load 2 starts while load 1 is still running, the late answer carries
  // id 1, no longer matches, and its ad is destroyed instead of replacing the newer one.
  const int id = ++load_;
  engine::Ref<AppOpenAdManager> self(this);
  network->Load(AppOpenID, [self, id, finish = std::move(finish)](std::shared_ptr<sdk::AppOpenAd> ad, int error) {
    AppOpenAdManager* me = self.Get();
    if (!me || me->load_ != id) {
      if (ad) ad->Destroy();
      return;
    }
    if (!ad) {
      engine::Log::Info("[AppOpenAdManager] The app-open ad did not load ({})", error);
      return;
    }
    // The four hours run from the arrival of the ad, not from the request.
    me->_expireTime = DateTime::Now().AddHours(kAdLifetimeHours);
    me->ad_ = std::move(ad);
    if (finish) finish();
  });
}

void AppOpenAdManager::ShowAdIfAvailable(AppOpenAdPlacement where) {
  if (ConsentRunning() || isShowingAppOpenAd || !IsAdAvailable()) return;
  // Never over another full-screen ad.
  if (const GameAdsManager* ads = GameAdsManager::Instance(); ads && ads->isAdShowing) return;
  // Handlers go on before Show, so an event raised during that call is not missed. IsAdAvailable
  // has already established that `ad_` is set.
  Subscribe();
  placement = where;
  if (auto* analytics = GameAnalyticsManager::Instance()) analytics->EventAppOpenAdCalled(where);
  ad_->Show();
}

void AppOpenAdManager::Subscribe() {
  engine::Ref<AppOpenAdManager> self(this);
  ad_->events.opened = [self] {
    AppOpenAdManager* me = self.Get();
    if (!me) return;
    // The daily count and the interval are charged here, not in ShowAdIfAvailable, so a show that
    // fails before opening costs the player's quota nothing. Opened at 12:00:00 with an interval
    // of 60, the next show is possible from 12:01:00.
    me->isShowingAppOpenAd = true;
    me->showStarted_ = Unscaled();
    if (GameState* state = GameManager::CurrentState()) {
      ++state->AppOpenAdCountPerDay;
      state->NextTimeAvailableForShowAppOpenAd = DateTime::Now().AddSeconds(me->intervalAdSecond);
    }
  };
  ad_->events.impression = [self] {
    if (AppOpenAdManager* me = self.Get())
      if (auto* analytics = GameAnalyticsManager::Instance()) analytics->EventAppOpenAdShow(me->placement);
  };
  ad_->events.paid = [](std::int64_t valueMicros) {
    if (auto* analytics = GameAnalyticsManager::Instance()) analytics->EventAppOpenAdRevenue(valueMicros);
  };
  ad_->events.failedToShow = [self](int code) {
    AppOpenAdManager* me = self.Get();
    if (!me) return;
    engine::Log::Info("[AppOpenAdManager] The app-open ad failed to show ({})", code);
    me->DropAd();
    me->isShowingAppOpenAd = false;
    me->LoadAppOpenAd(nullptr);
  };
  ad_->events.closed = [self] {
    AppOpenAdManager* me = self.Get();
    if (!me) return;
    me->DropAd();
    me->isShowingAppOpenAd = false;
    me->LoadAppOpenAd(nullptr);
  };
}

void AppOpenAdManager::Update() {
  // Measured from the opened event on unscaled time: an ad opened at 100 s is given up in the
  // first frame at or after 120 s.
  if (!isShowingAppOpenAd || Unscaled() - showStarted_ < kShowBoundSeconds) return;
  engine::Log::Warning("[AppOpenAdManager] The app-open ad never closed; given up");
  DropAd();
  isShowingAppOpenAd = false;
  LoadAppOpenAd(nullptr);
}

void AppOpenAdManager::OnApplicationPause(bool paused) {
  if (paused) {
    // Stores the earliest return that counts as a resume. With 30 s, leaving at 12:00:00 and
    // returning at 12:00:20 shows nothing, while returning at 12:00:30 tries to show.
    timeValidPauseApp = DateTime::Now().AddSeconds(pauseAppCountdownSecond);
    return;
  }
  if (enableResumeAdTrigger && DateTime::Now() >= timeValidPauseApp) ShowAdIfAvailable(AppOpenAdPlacement::app_resume);
}

std::string AppOpenAdManager::DescribeState() const {
  const GameState* state = GameManager::CurrentState();
  return fmt::format("app-open:     {}{}, {} shown today (at most {}), launch trigger {}, resume trigger {}\n",
                     isShowingAppOpenAd ? "showing" : ad_ ? "loaded" : "none",
                     ad_ && !isShowingAppOpenAd && !IsAdAvailable() ? " (not available now)" : "",
                     state ? state->AppOpenAdCountPerDay : 0, maxAdPerDay, enableOpenAdTrigger ? "on" : "off",
                     enableResumeAdTrigger ? "on" : "off");
}
