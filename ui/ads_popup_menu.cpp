/*
 * Fills a reward popup and works out what a watched ad multiplies the reward by. Set stores the
 * amounts and lets CheckActiveLuckySpinReward refresh spinData, which the result, delay and
 * multiplier methods consult through SpinOn, so they see a spin only after that refresh.
 * TakeAdMultiplier settles the factor, and AfterSpinPause holds the ad request back while the
 * stopped arrow is on view. Update works apart from this and follows the ad's readiness.
 */
#include "ui/ads_popup_menu.h"

#include <cmath>

#include "ads/game_ads_manager.h"
#include "core/currency.h"
#include "core/timer.h"
#include "fights/lucky_spin_manager.h"
#include "services/game_analytics_manager.h"

void AdsPopupMenu::Set(const std::string& title, double value, double extraValue, std::function<void()> ok,
                       std::function<void()> back) {
  ConfirmPopupMenu::Set(std::move(ok), std::move(back));
  RewardValue = value;
  RewardExtraValue = extraValue;
  if (m_title) m_title->SetText(title);
  if (m_rewardValue) m_rewardValue->SetText(Currency::KiloFormat(value));
  if (m_rewardExtraValue) m_rewardExtraValue->SetText(Currency::KiloFormat(extraValue));
  if (checkFreeAdsUI) checkFreeAdsUI->CheckFreeUI();
  CheckActiveLuckySpinReward();
}

void AdsPopupMenu::CheckActiveLuckySpinReward() {
  // With the flag off, the layout and spinData stay as they were; SpinOn tests the flag too, so
  // old data cannot bring a spin back.
  if (!isUseLuckySpin) return;
  const LuckySpinManager* spins = LuckySpinManager::Instance();
  const LuckySpinType type = luckySpin2D ? luckySpin2D->LuckySpinType() : LuckySpinType::LEVEL_UP;
  // Without a manager the data counts as disabled, which hides the bar and gives the box its
  // layout without a spin.
  spinData = spins ? spins->GetRewardData(type) : LuckySpinRewardData{false, 0, 0, 0};
  if (luckySpin2D) luckySpin2D->gameObject().SetActive(spinData.enable);
  if (contentBoxRect) {
    contentBoxRect->SetAnchoredPosition(spinData.enable ? boxPositionActivateLuckySpin : boxPositionDeactivateLuckySpin);
    contentBoxRect->SetSizeDelta(spinData.enable ? boxSizeActivateLuckySpin : boxSizeDeactivateLuckySpin);
  }
}

namespace {
int DefaultMultiplier(const GameAdsManager& ads, LuckySpinType type) {
  switch (type) {
    case LuckySpinType::LEVEL_UP: return ads.levelUpDefaultMultiplier;
    case LuckySpinType::OFFLINE_EARNING: return ads.offlineEarningDefaultMultiplier;
    case LuckySpinType::MINIGAME: return ads.minigameUpDefaultMultiplier;
    case LuckySpinType::BATTLEPASS: return ads.battlePassDefaultMultiplier;
    case LuckySpinType::TRIVIA: return ads.triviaDefaultMultiplier;
  }
  // A value outside the listed types leaves the reward unmultiplied.
  return 1;
}
}  // namespace

void AdsPopupMenu::SetAdsButtonState(LuckySpinType type) {
  const LuckySpinManager* spins = LuckySpinManager::Instance();
  // Asks the manager afresh instead of reading spinData, so the button can be set for another type
  // than the bar's, or before Set.
  const bool spin = spins && spins->GetRewardData(type).enable;
  if (adsButtonImg) adsButtonImg->color = spin ? spinStateColor : defaultStateColor;
  for (auto& o : spinAdsButtonObjs)
    if (o) o->SetActive(spin);
  for (auto& o : defaultAdsButtonObjs)
    if (o) o->SetActive(!spin);
  const GameAdsManager* ads = GameAdsManager::Instance();
  // A default multiplier of 3 reads "GET X3"; without an ads manager the text is "GET X1".
  if (defaultAdsContextTxt)
    defaultAdsContextTxt->SetText(std::string(DEFAULT_CONTEXT_TEXT) + std::to_string(ads ? DefaultMultiplier(*ads, type) : 1));
}

float AdsPopupMenu::GetLuckySpinResult() { return SpinOn() ? luckySpin2D->GetSpinResult(true) : 0; }

float AdsPopupMenu::GetTimeDelayOfLuckySpin() const { return SpinOn() ? luckySpin2D->timeToDelay : 0; }

float AdsPopupMenu::TakeAdMultiplier(int fixedMultiplier, MoneyReceivePosition position) {
  // Zero stands for no spin or no reading, so just a positive result replaces the fixed
  // multiplier.
  if (const float spin = GetLuckySpinResult(); spin > 0) return spin;
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
    analytics->LuckySpin2DReward(false, fixedMultiplier, position);
  return static_cast<float>(fixedMultiplier);
}

void AdsPopupMenu::AfterSpinPause(std::function<void()> request, engine::Component* owner, bool evenIfInactive) const {
  // Without an owner the request runs at once even if a pause is due. It is called unchecked, so
  // it must not be empty.
  if (const float pause = GetTimeDelayOfLuckySpin(); pause > 0 && owner)
    Timer::DelayedCall(pause, std::move(request), owner, evenIfInactive);
  else
    request();
}

void AdsPopupMenu::Update() {
  ConfirmPopupMenu::Update();
  const GameAdsManager* ads = GameAdsManager::Instance();
  const bool ready = ads && ads->IsRewardedReady();
  // The widgets are touched only on a change. _rewardReady starts true, so a first update without
  // an ad disables the button, while one with an ad leaves the widgets as built.
  if (ready == _rewardReady) return;
  _rewardReady = ready;
  if (reward) reward->SetInteractable(ready);
  if (rewardAvailable) rewardAvailable->SetActive(ready);
  if (rewardUnavailable) rewardUnavailable->SetActive(!ready);
}
