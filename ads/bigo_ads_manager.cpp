/*
 * Holds one ad per format from the bidding network, compares its price with the mediation
 * network's and runs the show when asked. Request is the centre: it replaces the ad in a slot,
 * attaches the handlers and starts the load, and a dismissed full-screen ad leads back to it. The
 * pending-show records carry a caller's callbacks from the show call to the dismiss, error or
 * abandon that settles them. The owning ads manager is told when a show starts and ends, because
 * it keeps the showing flag and the sound.
 */
#include "ads/bigo_ads_manager.h"

#include <stdexcept>

#include "ads/game_ads_manager.h"
#include "ads/ump_consent_manager.h"
#include "core/save_manager.h"
#include "engine/log.h"
#include "services/analytics_enums.h"
#include "services/game_analytics_manager.h"

namespace {
const char* Tag(sdk::AdFormat format) {
  switch (format) {
    case sdk::AdFormat::Banner: return "[BigoBanner]";
    case sdk::AdFormat::Interstitial: return "[Bigo IS]";
    case sdk::AdFormat::Rewarded: return "[BigoRewarded]";
  }
  return "[Bigo]";
}
}  // namespace

BigoAdsManager::BigoAdsManager(GameAdsManager& target, std::shared_ptr<sdk::BiddingAdsService> service,
                               const Keys& keys, AdsPolicyCallbacks callbacks)
    : _target(target),
      service_(std::move(service)),
      _sdkKey_android(keys.appKeyAndroid),
      _sdkKey_ios(keys.appKeyIos),
      _bannerAdUnitId(keys.bannerAndroid),
      _interstitiaAdUnitId(keys.interstitialAndroid),
      _rewardedAdUnitId(keys.rewardedAndroid),
      _rewardedCallback(std::move(callbacks.rewarded)),
      _openedCallback(std::move(callbacks.opened)),
      _closedCallback(std::move(callbacks.closed)) {}

BigoAdsManager::~BigoAdsManager() {
  *alive_ = false;
  // The ads' handlers capture a plain `this`, so the ads are destroyed along with the adapter.
  for (AdPtr* ad : {&_bannerAd, &_interstitialAd, &_rewardedAd}) Drop(*ad);
}

void BigoAdsManager::Init() {
  const UMPConsentManager* consent = UMPConsentManager::Instance();
  if (consent && consent->isRequestingConsent) return;
  // Expires together with the adapter, so an initialisation that finishes after a replacement does
  // not touch the old one.
  std::weak_ptr<bool> alive = alive_;
  service_->Initialize(_sdkKey_android, false, [this, alive] {
    if (alive.expired()) return;
    BIGOInitFinished = true;
    // Only the banner loads by itself here; the full-screen formats wait for a load call or for
    // their first bid.
    LoadBanner();
  });
}

// Throws instead of doing nothing, so callers must send this request to the mediation network.
void BigoAdsManager::ShowMediationDebugger() { throw std::logic_error("BigoAdsManager has no mediation debugger"); }

// Returns a reference to the member itself, which lets Request and Drop replace its content.
BigoAdsManager::AdPtr& BigoAdsManager::Slot(sdk::AdFormat format) {
  return format == sdk::AdFormat::Banner ? _bannerAd : format == sdk::AdFormat::Interstitial ? _interstitialAd : _rewardedAd;
}

const std::string& BigoAdsManager::SlotId(sdk::AdFormat format) const {
  return format == sdk::AdFormat::Banner ? _bannerAdUnitId
         : format == sdk::AdFormat::Interstitial ? _interstitiaAdUnitId
                                                  : _rewardedAdUnitId;
}

void BigoAdsManager::Drop(AdPtr& ad) {
  // Its handlers stay in place: one of them may be the caller (a dismissed ad requests the next).
  if (ad) ad->Destroy();
  ad.reset();
}

void BigoAdsManager::Request(sdk::AdFormat format, std::function<void()> success, std::function<void()> failure) {
  AdPtr& slot = Slot(format);
  Drop(slot);
  // The slot is filled before the load has finished. A set pointer therefore does not mean a
  // usable ad, which is why Usable and Compare also ask HasBid.
  slot = service_->CreateAd(format, SlotId(format));
  const char* tag = Tag(format);
  sdk::BiddingAd::Events e;
  e.loaded = [tag, success, format] {
    engine::Log::Info("{}-[Load]:successfully", tag);
    if (GameAnalyticsManager* a = GameAnalyticsManager::Instance(); a && format == sdk::AdFormat::Rewarded)
      a->RWAdsRequestSuccessEvent("", SourceTypeAds::bigo_CB);
    if (success) success();
  };
  e.loadFailed = [tag, failure, format](int code, const std::string& message) {
    engine::Log::Info("{}-[Load]:failed, errorCode ={}, error message = {}", tag, code, message);
    if (GameAnalyticsManager* a = GameAnalyticsManager::Instance()) {
      if (format == sdk::AdFormat::Interstitial) a->FullAdsRequestFailedEvent("null", "null");
      if (format == sdk::AdFormat::Rewarded) a->VideoAdFailedToLoadEvent();
    }
    // A load path never touches the showing state of an ad on screen.
    if (failure) failure();
  };
  e.shown = [this, tag, format] {
    engine::Log::Info("{}-[interaction]:show", tag);
    if (GameAnalyticsManager* a = GameAnalyticsManager::Instance()) {
      const AdPtr& ad = Slot(format);
      // Same division as in Compare, so both reports use one scale: a bid of 2500 is reported as
      // 2.5, and an ad without a bid as 0.
      const double price = ad && ad->HasBid() ? ad->BidPrice() / 1000.0 : 0;
      switch (format) {
        case sdk::AdFormat::Banner:
          a->EventBannerShow(SourceTypeAds::bigo_CB);
          a->BigoImpression(AdImpressionType::banner, SlotId(format), price);
          break;
        case sdk::AdFormat::Interstitial:
          a->FullAdsShowSuccessEvent("", _target.positionFullAds, SourceTypeAds::bigo_CB);
          a->BigoImpression(AdImpressionType::interstitial, SlotId(format), price);
          break;
        case sdk::AdFormat::Rewarded:
          a->VideoAdShowEvent("", SourceTypeAds::bigo_CB);
          a->BigoImpression(AdImpressionType::reward, SlotId(format), price);
          break;
      }
    }
    // A banner does not take over the screen, so it does not count as an opened ad.
    if (format != sdk::AdFormat::Banner && _openedCallback) _openedCallback();
  };
  e.adError = [this, tag, format, failure](int code, const std::string& message) {
    engine::Log::Info("{}-[interaction]:ad error, errorCode ={}, error message = {}", tag, code, message);
    // A show that fails ends the show: its caller hears of it and the sound comes back.
    if (format == sdk::AdFormat::Interstitial && interstitialShow_.active()) {
      // The owner's flag is cleared and its sound resumed before the pending show is settled, so a
      // completion does not run with the ad still marked as showing.
      _target.AttempingCloseAd();
      interstitialShow_.EndInterstitial();
    } else if (format == sdk::AdFormat::Rewarded && rewardedShow_.active()) {
      _target.AttempingCloseAd();
      rewardedShow_.FailRewarded();
    }
    if (failure) failure();
  };
  e.rewardEarned = [this, tag] {
    engine::Log::Info("{}-[interaction]:rewarded", tag);
    // Only marks the show. The reward callback is handed over at the dismiss, through EndRewarded.
    rewardedShow_.MarkRewarded();
  };
  e.dismissed = [this, tag, format] {
    engine::Log::Info("{}-[interaction]:dismiss", tag);
    if (format == sdk::AdFormat::Banner) return;
    GameAnalyticsManager* a = GameAnalyticsManager::Instance();
    if (format == sdk::AdFormat::Interstitial) {
      _target.AttempingCloseAd();
      // The next request comes before EndInterstitial, so a completion that asks for readiness
      // sees the new slot and not the ad just used.
      Request(sdk::AdFormat::Interstitial, nullptr, nullptr);
      if (a) {
        a->LogEventAdjust(a->Token_fullads_finish());
        a->LogEventAppsflyer("fullads_finish", {});
      }
      interstitialShow_.EndInterstitial();
      // Reaches AdClosed in the owner, which restarts the interstitial and idle countdowns.
      if (_closedCallback) _closedCallback();
      return;
    }
    _target.AttempingCloseAd();
    Request(sdk::AdFormat::Rewarded, nullptr, nullptr);
    rewardedShow_.EndRewarded(_rewardedCallback);
    if (_closedCallback) _closedCallback();
    if (a) {
      a->LogEventAdjust(a->Token_videoads_finish());
      a->LogEventAppsflyer("videoads_finish", {});
    }
    // Comes after EndRewarded, so that changes made by the reward callback are in place when the
    // save starts.
    if (SaveManager* save = SaveManager::InstanceOrNull()) save->SaveGameRoutine();
  };
  // Handlers are attached before Load, so an answer given during that call is not lost.
  slot->SetEvents(std::move(e));
  slot->Load(format == sdk::AdFormat::Rewarded ? R"({"key":"value"})" : "");
}

void BigoAdsManager::ShowBanner() {
  if (Usable(_bannerAd)) _bannerAd->Show();
}

bool BigoAdsManager::HasBanner() const { return Usable(_bannerAd); }

void BigoAdsManager::HideBanner() {
  // The destroyed banner is forgotten and the next one loads, so a later show has one to show.
  if (!_bannerAd) return;
  Drop(_bannerAd);
  LoadBanner();
}

void BigoAdsManager::ShowRewardedVideo(const std::string& type, double amount) {
  // The caller is recorded before the readiness check, so that ShowRewarded can report a missing
  // ad to this caller through FailRewarded. The other two overloads keep the same order.
  rewardedShow_.BeginOffer(type, amount);
  ShowRewarded();
}

void BigoAdsManager::ShowRewardedVideo(std::function<void()> finished, std::function<void()> watchFailed) {
  rewardedShow_.BeginFeature(std::move(finished), std::move(watchFailed));
  ShowRewarded();
}

void BigoAdsManager::ShowRewardedVideo(const std::string& type, double amount, std::function<void()> finished,
                                       std::function<void()> watchFailed) {
  rewardedShow_.BeginOfferWithCompletion(type, amount, std::move(finished), std::move(watchFailed));
  ShowRewarded();
}

void BigoAdsManager::ShowRewarded() {
  if (!IsRewardedReady()) {
    rewardedShow_.FailRewarded();
    return;
  }
  // Must precede Show. If the show fails during the call, the error handler's AttempingCloseAd
  // finds the flag set and can undo it; in the opposite order the flag would stay on and the sound
  // off.
  _target.AttempingShowAd();
  _rewardedAd->Show();
}

void BigoAdsManager::ShowInterstitial(std::function<void()> finished) {
  if (!IsInterstitialReady()) {
    // A missing interstitial still runs the completion at once, so game flow waiting behind the ad
    // goes on. No pending show has been recorded at this point.
    if (finished) finished();
    return;
  }
  interstitialShow_.BeginInterstitial(std::move(finished));
  _target.AttempingShowAd();
  if (GameAnalyticsManager* a = GameAnalyticsManager::Instance()) a->FullAdsShowReadyEvent(_target.positionFullAds);
  _interstitialAd->Show();
}

// Settles a show whose ad has stopped reporting. Request destroys the stuck ad and loads another,
// then the pending record ends: an interstitial as finished, a rewarded ad as failed. The owner's
// showing flag is left alone, so the caller has to clear it.
void BigoAdsManager::AbandonShow() {
  if (interstitialShow_.active()) {
    Request(sdk::AdFormat::Interstitial, nullptr, nullptr);
    interstitialShow_.EndInterstitial();
  }
  if (rewardedShow_.active()) {
    Request(sdk::AdFormat::Rewarded, nullptr, nullptr);
    rewardedShow_.FailRewarded();
  }
}

bool BigoAdsManager::ClientBiddingBanner(double price, const std::string& adNetwork) {
  return Bid(sdk::AdFormat::Banner, price, adNetwork);
}
bool BigoAdsManager::ClientBiddingInterstitial(double price, const std::string& adNetwork) {
  return Bid(sdk::AdFormat::Interstitial, price, adNetwork);
}
bool BigoAdsManager::ClientBiddingRewardedVideo(double price, const std::string& adNetwork) {
  return Bid(sdk::AdFormat::Rewarded, price, adNetwork);
}

// With an ad in the slot the answer comes from Compare at once. With an empty slot the first call
// loses and only starts the load, so the ad can win from a later call on.
bool BigoAdsManager::Bid(sdk::AdFormat format, double price, const std::string& adNetwork) {
  if (Slot(format)) return Compare(format, price, adNetwork);
  // No ad yet: this show goes to the mediation network; the loaded ad's comparison is reported
  // to the network but decides nothing.
  std::weak_ptr<bool> alive = alive_;
  Request(format, [this, alive, format, price, adNetwork] {
    if (!alive.expired()) Compare(format, price, adNetwork);
  }, nullptr);
  return false;
}

bool BigoAdsManager::Compare(sdk::AdFormat format, double price, const std::string& adNetwork) {
  const AdPtr& ad = Slot(format);
  // An expired ad of any format, banners included, cannot win.
  if (!ad || ad->IsDestroyed() || !ad->HasBid() || ad->IsExpired()) return false;
  const double bigo = ad->BidPrice() / 1000.0;
  if (GameAnalyticsManager* a = GameAnalyticsManager::Instance())
    a->BigoComparison(format == sdk::AdFormat::Banner         ? AdImpressionType::banner
                      : format == sdk::AdFormat::Interstitial ? AdImpressionType::interstitial
                                                              : AdImpressionType::reward,
                      price, bigo);
  // The bid must be strictly higher. Against a price of 2.0, a bid of 2500 counts as 2.5 and wins;
  // against 2.5 it is a tie and loses. Both notices carry the mediation network's price and name,
  // not this adapter's own.
  if (price < bigo) {
    ad->NotifyWin(price, adNetwork);
    return true;
  }
  ad->NotifyLoss(price, adNetwork, kLossBelowHighest);
  return false;
}

// This adapter answers a price offered to it and does not quote its own, so the three getters
// throw and must not be called on it.
std::pair<double, std::string> BigoAdsManager::GetBannerPriceBid() const {
  throw std::logic_error("BigoAdsManager has no price bid");
}
std::pair<double, std::string> BigoAdsManager::GetInterstitialPriceBid() const {
  throw std::logic_error("BigoAdsManager has no price bid");
}
std::pair<double, std::string> BigoAdsManager::GetRewardedVideoPriceBid() const {
  throw std::logic_error("BigoAdsManager has no price bid");
}
