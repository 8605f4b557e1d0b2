#include "ads/game_ads_manager.h"

#include "services/reward_ad_event_manager.h"

#include "ads/bigo_ads_manager.h"
#include "ads/max_ads.h"

#include "core/game_manager.h"
#include "core/game_state.h"

bool GameAdsManager::IsX2() const {
  const GameManager* gm = GameManager::Instance();
  const bool bought = gm && gm->GameState && gm->GameState->DoubleIncomePurchased();
  return bought || x2Remaining > 0;
}

void GameAdsManager::Awake() {
  Singleton<GameAdsManager>::Awake();
  if (Instance() != this) return;
  // The networks' flags belong to this launch.
  MAXAds::MAXInitFinished = false;
  BigoAdsManager::BIGOInitFinished = false;
}

void GameAdsManager::RemoteConfigUpdate(bool isOnline, std::function<void()> finish) {
  lastRemoteConfigOnline = isOnline;
  ++remoteConfigUpdateCalls;
  if (finish) finish();
}

void GameAdsManager::Init() {
  ++initCalls;
  if (holdNetworkInit) return;
  if (maxApplovinSupport) MAXAds::MAXInitFinished = true;
  if (bigoSupport && bigoBiddingEnable) BigoAdsManager::BIGOInitFinished = true;
}

bool GameAdsManager::ShouldStartAdsCountDown(DateTime, ShopPopupItemType, int cooldown, int& remain) const {
  // No last ad start is kept yet, so no countdown runs.
  remain = 0;
  return remain > 0 && remain <= cooldown;
}

void GameAdsManager::ShowRewardedVideo(std::function<void()> finished, std::function<void()> watchFailed) {
  // The offer that was clicked reports its reward's delivery after the finish action; an ad that
  // pays nothing leaves no delivery report armed for the next, unrelated one.
  RewardAdEventManager* deliveries = RewardAdEventManager::Instance();
  if (simulatedRewardedAd == true) {
    if (finished) finished();
    if (deliveries) deliveries->InvokeWatchAd();
    return;
  }
  if (deliveries) deliveries->RemoveFinishWatchAdCallback();
  if (watchFailed) watchFailed();
}

std::optional<TriggerISAdsRevamp> GameAdsManager::CheckingTriggerIsAdsRevampPoints(const std::string& pointName) const {
  for (const auto& point : TriggerIsAdsRevampPoints)
    if (point.key == pointName) return point;
  return std::nullopt;
}

void GameAdsManager::ShowInterstitial(std::function<void()> finished) {
  ++interstitialsShown;
  if (simulatedInterstitial == true && finished) finished();
}

bool GameAdsManager::IsGoldMembershipLevelConditionValid() const {
  const GameManager* gm = GameManager::Instance();
  return gm && gm->GameState && gm->GameState->Progress >= enableLevelGoldMembershipIAP;
}

bool GameAdsManager::IsSubscriptionLevelConditionValid() const {
  const GameManager* gm = GameManager::Instance();
  if (!gm || !gm->GameState) return false;
  return gm->GameState->Progress >= enableSubscriptionLevel || gm->GameState->appOpenCounts >= enableSubscriptionSession;
}
