// Readiness, loads, the one-at-a-time load queue, the network choice at show time and the banner.
#include "ads/game_ads_manager.h"

#include "ads/max_ads.h"
#include "ads/bigo_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/network_utils.h"
#include "core/timer.h"
#include "engine/log.h"
#include "room/game_room_manager.h"
#include "ui/menu_manager.h"
#include "ui/top_and_footer_view.h"
#include "ui/under_top_and_footer_view.h"

bool GameAdsManager::IsInterstitialReady() const {
  if (!AdGateOpen()) return false;
  if (MaxPresent()) return _maxApplovin->IsInterstitialReady();
  if (BigoUsable(AdsType::interstitiaAd)) return _bigo->IsInterstitialReady();
  return false;
}

void GameAdsManager::LoadInterstitial() {
  if (!AdGateOpen()) return;
  if (MaxPresent()) _maxApplovin->LoadInterstitial();
  // The bidding network's own ad is kept while it can still bid.
  if (BigoUsable(AdsType::interstitiaAd) && !_bigo->IsInterstitialReady()) _bigo->LoadInterstitial();
}

void GameAdsManager::LoadRewardedVideo() {
  if (!AdGateOpen()) return;
  if (MaxPresent()) _maxApplovin->LoadRewardedVideo();
  if (BigoUsable(AdsType::rewardedAd) && !_bigo->IsRewardedReady()) _bigo->LoadRewardedVideo();
}

void GameAdsManager::AddQueueLoadCachedAds(double delay, AdsType type) {
  engine::Ref<GameAdsManager> self(this);
  Timer::DelayedCall(static_cast<float>(delay), [self, type] {
    if (!self || !self->AdGateOpen()) return;
    if (type == AdsType::rewardedAd && self->IsRewardedReady()) return;
    if (type == AdsType::interstitiaAd && self->IsInterstitialReady()) return;
    for (const auto& e : self->cachedAdsQueue_)
      if (e.adsType == type) return;
    self->cachedAdsQueue_.push_back({type, false, 0});
  }, this, /*forceEvenIfObjectIsInactive=*/true);
}

void GameAdsManager::LoadCachedFromQueue() {
  if (!AdGateOpen()) return;
  const double now = engine::Time::unscaledTime();
  if (currentLoadCachedAdProcess_ && currentLoadCachedAdProcess_->IsProcessing) {
    // A load that never reports must not hold the queue for the session.
    if (now - currentLoadCachedAdProcess_->startedAt < loadTimeoutSeconds) return;
    engine::Log::Warning("[GameAdsManager] A queued ad load did not report in {} s; the queue goes on",
                         loadTimeoutSeconds);
    currentLoadCachedAdProcess_->IsProcessing = false;
  }
  // Loads before the mediation SDK reports its start have no handlers: the queue waits for it.
  if (cachedAdsQueue_.empty() || (MaxPresent() && !MAXAds::MAXInitFinished)) return;
  currentLoadCachedAdProcess_ = cachedAdsQueue_.front();
  cachedAdsQueue_.pop_front();
  LoadCachedAdProcess& entry = *currentLoadCachedAdProcess_;
  entry.IsProcessing = true;
  entry.startedAt = now;
  const bool rewarded = entry.adsType == AdsType::rewardedAd;
  const bool ready = rewarded ? IsRewardedReady() : IsInterstitialReady();
  if (!ready) rewarded ? LoadRewardedVideo() : LoadInterstitial();
  // Only the mediation network reports the end of a load; with nothing started, or with only the
  // bidding network (which reloads by itself), the entry is released at once.
  if (ready || !MaxPresent()) entry.IsProcessing = false;
}

void GameAdsManager::FinishProcessLoadCachedAds(AdsType type) {
  // Only the entry of this format ends; a report of another format's load leaves it running.
  if (currentLoadCachedAdProcess_ && currentLoadCachedAdProcess_->IsProcessing &&
      currentLoadCachedAdProcess_->adsType == type)
    currentLoadCachedAdProcess_->IsProcessing = false;
}

IGameAds* GameAdsManager::ChooseNetwork(AdsType format) {
  if (MaxPresent()) {
    if (!BigoUsable(format)) return _maxApplovin.get();
    std::pair<double, std::string> bid;
    bool bigoWins = false;
    switch (format) {
      case AdsType::bannerAd:
        bid = _maxApplovin->GetBannerPriceBid();
        bigoWins = _bigo->ClientBiddingBanner(bid.first, bid.second);
        break;
      case AdsType::interstitiaAd:
        bid = _maxApplovin->GetInterstitialPriceBid();
        bigoWins = _bigo->ClientBiddingInterstitial(bid.first, bid.second);
        break;
      case AdsType::rewardedAd:
        bid = _maxApplovin->GetRewardedVideoPriceBid();
        bigoWins = _bigo->ClientBiddingRewardedVideo(bid.first, bid.second);
        break;
      case AdsType::noneTypeAd: break;
    }
    return bigoWins ? _bigo.get() : _maxApplovin.get();
  }
  return BigoUsable(format) ? _bigo.get() : nullptr;
}

std::string GameAdsManager::ChooseNetworkName(AdsType format) {
  IGameAds* n = ChooseNetwork(format);
  return n == nullptr ? "none" : n == _maxApplovin.get() ? "max" : "bigo";
}

// ---- Banner ----

bool GameAdsManager::IsCanShowBannerAds() const {
  if (!NetworkUtils::HasConnection() || OwnsAdRemoval()) return false;
  const GameRoomManager* room = GameRoomManager::Instance();
  if (!room || !room->ExercisesOnBanner()) return false;
  const auto& list = *room->ExercisesOnBanner();
  return std::find(list.begin(), list.end(), room->CurrentExercise()) != list.end();
}

void GameAdsManager::CheckShowBannerAds() {
  if (IsCanShowBannerAds())
    ShowBanner();
  else
    HideBanner();
}

namespace {
void SetFooterBanner(bool open) {
  MenuManager* hub = MenuManager::Instance();
  if (!hub) return;
  if (TopAndFooterView* footer = hub->topAndFooterView.Get()) footer->ToggleAdsBanner(open);
  if (UnderTopAndFooterView* under = hub->underTopAndFooterView.Get()) under->AdjustHeight(open);
}
}  // namespace

void GameAdsManager::ShowBanner() {
  const GameState* state = GameManager::CurrentState();
  if (!state || !state->IsFinishBeginningTutorial() || !AdGateOpen()) return;
  if (OwnsAdRemoval()) {
    HideBanner();
    return;
  }
  bannerWanted_ = true;
  IGameAds* network = ChooseNetwork(AdsType::bannerAd);
  if (!network) return;
  if (network == _bigo.get() && MaxPresent()) _maxApplovin->HideBanner();
  network->ShowBanner();
  // The footer's space opens only for a banner that is there to show.
  const bool shown = network->HasBanner();
  if (shown != bannerFooterOpen_) {
    bannerFooterOpen_ = shown;
    SetFooterBanner(shown);
  }
}

void GameAdsManager::HideBanner() {
  const GameState* state = GameManager::CurrentState();
  if (!state || !state->IsFinishBeginningTutorial()) return;
  bannerWanted_ = false;
  if (MaxPresent() && MAXAds::MAXInitFinished) _maxApplovin->HideBanner();
  if (BigoUsable(AdsType::bannerAd) && BigoAdsManager::BIGOInitFinished) _bigo->HideBanner();
  bannerFooterOpen_ = false;
  SetFooterBanner(false);
}
