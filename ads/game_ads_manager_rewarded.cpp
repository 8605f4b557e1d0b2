// Rewarded ads: the request family, free rewards, the main-screen offers and the shop's rewarded buttons.
#include "ads/game_ads_manager.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/time_sync.h"
#include "services/game_analytics_manager.h"
#include "ui/menu_manager.h"
#include "services/reward_ad_event_manager.h"
#include "ui/offer_type.h"

namespace {
// The funnel step of the first rewarded ad, once the step before it was recorded.
void ReportFirstRewardedStep() {
  const GameState* state = GameManager::CurrentState();
  // The step is reported only between the end of step 37 and the end of step 38, so later rewarded
  // ads stop here.
  if (!state || !state->IsFinishFTUEStep(37) || state->IsFinishFTUEStep(38)) return;
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->FTUE_Events(38);
}
}  // namespace

bool GameAdsManager::IsX2() const {
  const GameState* state = GameManager::CurrentState();
  // A permanent purchase doubles income without a timer; otherwise the boost lasts while claimed
  // time remains.
  return (state && state->DoubleIncomePurchased()) || x2Remaining > 0;
}

double GameAdsManager::RandomOfferAmount() const {
  const GameState* state = GameManager::CurrentState();
  return RandomOfferAmount(state ? state->TotalMoneyPerSecond() : 0);
}

float GameAdsManager::RWRandomShouldActivePercent() const {
  // The share of the interval still to run; an interval of zero gives 0 instead of a division by
  // zero.
  return RWRandomShowIntervalCountDown > 0 ? _RWRandomShowIntervalRemaining / RWRandomShowIntervalCountDown : 0;
}

void GameAdsManager::SetRWRandomShow(bool show) {
  // Hiding the offer restarts the interval only once it has run below zero. Hiding it earlier
  // leaves the remaining time alone.
  if (!show && _RWRandomShowIntervalRemaining < 0) _RWRandomShowIntervalRemaining = RWRandomShowIntervalCountDown;
  _RWRandomShown = show;
}

namespace {
// A gold member, or a held ad-free ticket while tickets are on, gets the reward without an ad.
bool TakeFreeReward(const GameAdsManager& ads) {
  GameState* state = GameManager::CurrentState();
  if (!state) return false;
  // Membership is tested before tickets, so a gold member never spends one here.
  if (state->IsGoldMembershipSubscriptionPurchased) return true;
  if (!ads.activeAdFreeTicket || state->GetAdFreeTicket() < ads.AMOUNT_TICKET_NEED_TO_SKIP_RW) return false;
  // This counts only rewards paid for with tickets; those of gold members return above.
  ++state->countRWAdsFreeForRemoveAds;
  state->AddAdFreeTicket(-ads.AMOUNT_TICKET_NEED_TO_SKIP_RW);
  if (GameAnalyticsManager* a = GameAnalyticsManager::Instance())
    a->EventAdFreeTicketSpend(a->Watching_RW_Type.value_or(""), 1);
  return true;
}
}  // namespace

// The shared path of the three ShowRewardedVideo forms. At most one of the two actions runs, and
// it runs before this method returns, which lets the callers' lambdas capture their arguments by
// reference and move them out.
void GameAdsManager::RequestRewarded(const std::function<void()>& grantFree,
                                     const std::function<void(IGameAds&)>& handOver) {
  // A rewarded request holds back interstitials through AllowISToShow, even when no ad follows.
  ISRWRemaining_New = _ISRWCountdown_new;
  if (!AdGateOpen()) return;
  // The free reward comes before the readiness test, so it needs no loaded ad, but the gate above
  // must still be open.
  if (TakeFreeReward(*this)) {
    grantFree();
    ReportFirstRewardedStep();
    return;
  }
  if (!IsRewardedReady()) return;
  if (IGameAds* network = ChooseNetwork(AdsType::rewardedAd)) {
    ++numberOfAdsShowed;
    handOver(*network);
    // The step is recorded when the ad is handed over, without waiting for it to be watched to the
    // end.
    ReportFirstRewardedStep();
  }
}

void GameAdsManager::ShowRewardedVideo(std::function<void()> finished, std::function<void()> watchFailed) {
  // The offer that was clicked reports its reward's delivery after the finish action (also for a
  // reward without an ad); an ad that pays nothing leaves no delivery report armed for the next one.
  finished = [finished = std::move(finished)] {
    if (finished) finished();
    if (RewardAdEventManager* deliveries = RewardAdEventManager::Instance()) deliveries->InvokeWatchAd();
  };
  watchFailed = [watchFailed = std::move(watchFailed)] {
    // The armed report is removed before the caller hears of the failure, so a report armed inside
    // watchFailed is kept.
    if (RewardAdEventManager* deliveries = RewardAdEventManager::Instance()) deliveries->RemoveFinishWatchAdCallback();
    if (watchFailed) watchFailed();
  };
  // Both actions share the wrapped finish action, so the delivery report follows a free reward as
  // well as a watched ad.
  RequestRewarded([&] { if (finished) finished(); },
                  [&](IGameAds& network) { network.ShowRewardedVideo(std::move(finished), std::move(watchFailed)); });
}

void GameAdsManager::ShowRewardedVideo(const std::string& type, double amount, std::function<void()> finished,
                                       std::function<void()> watchFailed) {
  RequestRewarded(
      [&] {
        // Without an ad no adapter calls back, so the offer is rewarded directly here.
        RewardedVideoAdRewarded(type, amount);
        if (finished) finished();
      },
      [&](IGameAds& network) { network.ShowRewardedVideo(type, amount, std::move(finished), std::move(watchFailed)); });
}

void GameAdsManager::ShowRewardedVideo(const std::string& type, double amount) {
  RequestRewarded([&] { RewardedVideoAdRewarded(type, amount); },
                  [&](IGameAds& network) { network.ShowRewardedVideo(type, amount); });
}

// Shows the reward popup and updates the offer's statistics. The money or boost time itself is
// added in OfferClaimed, not here.
void GameAdsManager::RewardedVideoAdRewarded(const std::string& type, double amount) {
  if (MenuManager* hub = MenuManager::Instance()) hub->DisplayRewardedPopup(amount, type);
  GameState* state = GameManager::CurrentState();
  if (type == "random") {
    if (state) state->IncreaseRWInstantIncomeShown();
    // A rewarded random offer starts its interval again from the full length, however much was
    // left.
    _RWRandomShowIntervalRemaining = RWRandomShowIntervalCountDown;
  } else if (type == "x2") {
    if (state) state->IncreaseRWDoubleMoneyShown();
  }
}

// Applies a claimed offer. For the two boosts the amount is a duration, for the random offer it is
// money.
void GameAdsManager::OfferClaimed(OFFER_TYPE type, double amount) {
  switch (type) {
    case OFFER_TYPE::auto_tap:
      AutoTap = static_cast<float>(amount);
      // Time adds up while the plain field keeps only the latest claim: with 20 left, a claim of
      // 30 sets AutoTap to 30 and the remaining time to 50. The x2 case works the same way.
      autoTapRemaining += static_cast<float>(amount);
      break;
    case OFFER_TYPE::x2:
      X2 = static_cast<float>(amount);
      x2Remaining += static_cast<float>(amount);
      break;
    case OFFER_TYPE::random:
      if (GameState* state = GameManager::CurrentState()) state->AddMoney(amount, false, true);
      if (GameAnalyticsManager* a = GameAnalyticsManager::Instance())
        a->EventMoneyReceive(MoneyReceivePosition::instantmoney_ads, amount);
      break;
    // Offline earnings change nothing here.
    case OFFER_TYPE::offline_earning: break;
  }
}

// ---- The shop's two rewarded buttons ----

DateTime GameAdsManager::GetLastStartAdsTime(ShopPopupItemType type) {
  const GameState* state = GameManager::CurrentState();
  if (state && type == ShopPopupItemType::COIN_PACK) return state->LastStartAdsTimerCoinPack;
  if (state && type == ShopPopupItemType::TIME_RUSH) return state->LastStartAdsTimerTimeRush;
  // With no state or another item type the start time is now, so practically no time has elapsed;
  // the matching duration is 0, and together they give no countdown.
  return DateTime::Now();
}

int GameAdsManager::GetAdsCooldownDuration(ShopPopupItemType type) {
  const GameState* state = GameManager::CurrentState();
  if (state && type == ShopPopupItemType::COIN_PACK) return state->AdsCooldownDurationCoinPack;
  if (state && type == ShopPopupItemType::TIME_RUSH) return state->AdsCooldownDurationTimeRush;
  return 0;
}

// Tells whether the button's cooldown is still running and writes the seconds left to remaining,
// also when the answer is false. With a cooldown of 300 and 120.7 seconds elapsed, the fraction is
// dropped and 180 remain, so the answer is true; at 300 elapsed, 0 remain and it is false.
bool GameAdsManager::ShouldStartAdsCountDown(DateTime now, ShopPopupItemType type, int cooldown, int& remaining) {
  // An unknown network time is not an elapsed cooldown: the device clock stands in.
  if (now == DateTime::MinValue()) now = DateTime::Now();
  const double elapsed = (now - GetLastStartAdsTime(type)).TotalSeconds();
  const double left = static_cast<double>(cooldown) - std::trunc(elapsed);
  // The value is limited before the cast because converting a double outside the int range is
  // undefined. A start time near the minimum date lies tens of billions of seconds back and ends
  // up at -2000000000.
  remaining = left > 2e9 ? 2'000'000'000 : left < -2e9 ? -2'000'000'000 : static_cast<int>(left);
  // More left than the whole cooldown means the start lies in the future, for example after the
  // clock was set back. That counts as no countdown, so the player is not locked out for longer
  // than the cooldown.
  return remaining > 0 && remaining <= cooldown;
}

// Item types other than these two have no flag and are ignored.
void GameAdsManager::SetAdsReadyFlag(ShopPopupItemType type, bool ready) {
  GameState* state = GameManager::CurrentState();
  if (!state) return;
  if (type == ShopPopupItemType::COIN_PACK) state->IsCoinPackAdsReady = ready;
  if (type == ShopPopupItemType::TIME_RUSH) state->IsTimeRushAdsReady = ready;
}

void GameAdsManager::SaveStartAdsTime(ShopPopupItemType type) {
  GameState* state = GameManager::CurrentState();
  if (!state) return;
  DateTime now = TimeSync::GetOnlineTime();
  // The same fallback as in ShouldStartAdsCountDown: storing the minimum date would make the
  // cooldown look long over.
  if (now == DateTime::MinValue()) now = DateTime::Now();
  if (type == ShopPopupItemType::COIN_PACK) state->LastStartAdsTimerCoinPack = now;
  if (type == ShopPopupItemType::TIME_RUSH) state->LastStartAdsTimerTimeRush = now;
}
