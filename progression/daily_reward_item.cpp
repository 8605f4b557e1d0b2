/*
 * Shows one calendar day and handles its claim. Fill copies the day's data, then
 * SetCurrentDayStatus turns a status into label, button and backgrounds; that status also decides
 * what a click does. An Active day is claimed directly, while a NeedShowAds day goes through a
 * rewarded video first. Both paths end in ClaimReward, which leaves the decision to
 * DailyEventManager and only plays effects and redraws.
 */
#include "progression/daily_reward_item.h"

#include "ads/game_ads_manager.h"
#include "core/equipment_database.h"
#include "core/timer.h"
#include "fights/check_free_ads_ui.h"
#include "progression/daily_event_manager.h"
#include "services/game_analytics_manager.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"

namespace {
constexpr const char* kReward = "daily_reward_claim";
constexpr const char* kPosition = "daily_reward";

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

// Emptying the claim label lets the next SetCurrentDayStatus write it, as that method fills only
// an empty label. The " *" marks a day that includes an item.
void DailyRewardItem::Fill(int index, const DailyRewardItemProperty& day) {
  ID = index;
  CoinReward = day.rewardValue;
  ItemRewardID = day.rewardItem;
  CompensationReward = day.compensationReward;
  if (titleText) titleText->SetText(day.Title + (day.rewardItem > 0 ? " *" : ""));
  if (rewardText) rewardText->SetText(day.rewardValue > 0 ? std::to_string(day.rewardValue) : "");
  if (claimText) claimText->SetText("");
}

void DailyRewardItem::SetCurrentDayStatus(bool isCurrentDay, ButtonClaimDailyRewardStatus status) {
  using S = ButtonClaimDailyRewardStatus;
  status_ = status;
  isCurrentDay_ = isCurrentDay;
  SetActive(todayHighlight, isCurrentDay);
  // The label keeps the text of the cell's first state.
  if (claimText && claimText->text.empty())
    claimText->SetText(status == S::NeedShowAds ? std::string(kAdMark) + " Reclaim" : "Claim");
  const bool open = status == S::Active || status == S::NeedShowAds;
  if (claimButton) claimButton->SetInteractable(open);
  SetActive(activeBg, open);
  if (CheckFreeAdsUI* badge = checkFreeAdsUI.Get()) badge->ToggleActivation(status == S::NeedShowAds);
  const bool free = checkFreeAdsUI && checkFreeAdsUI->isFree;
  SetActive(notiDot, open && !free);
  SetActive(claimedTick, status == S::Claimed);
  SetActive(inactiveBg, status == S::Locked);
  SetActive(offlineBg, status == S::Offline);
  if (status == S::NeedShowAds) {
    const GameAdsManager* ads = GameAdsManager::Instance();
    if (ads && ads->IsRewardedReady())
      if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->VideoAdOfferEvent(kReward, kPosition);
  }
}

// Matters only for a day claimed by ad, whose button follows the ad's readiness.
void DailyRewardItem::Update() {
  if (status_ != ButtonClaimDailyRewardStatus::NeedShowAds || !offlineBg) return;
  const GameAdsManager* ads = GameAdsManager::Instance();
  const bool ready = ads && ads->IsRewardedReady();
  // The offline background should be the opposite of ready. If the two differ the cell is already
  // right; if they are equal, such as both true once an ad has loaded, it is flipped.
  if (offlineBg->activeSelf() != ready) return;
  offlineBg->SetActive(!ready);
  if (claimButton) claimButton->SetInteractable(ready);
  SetActive(activeBg, ready);
}

void DailyRewardItem::OnClaimClicked() {
  if (status_ == ButtonClaimDailyRewardStatus::Active) {
    ClaimReward();
    return;
  }
  if (status_ != ButtonClaimDailyRewardStatus::NeedShowAds) return;
  GameAdsManager* ads = GameAdsManager::Instance();
  GameAnalyticsManager* analytics = GameAnalyticsManager::Instance();
  if (analytics) {
    analytics->VideoAdOfferClickEvent(kReward, kPosition);
    if (ads && ads->IsRewardedReady())
      analytics->VideoAdShowReadyEvent(kReward, kPosition);
    else
      analytics->VideoAdShowNotReadyEvent(kReward, kPosition);
  }
  if (!ads) return;
  engine::Ref<DailyRewardItem> self(this);
  ads->ShowRewardedVideo(
      [self] {
        DailyRewardItem* cell = self.Get();
        // The cell is looked up and its status tested again, since it may have been destroyed or
        // claimed while the video played.
        if (!cell || cell->status_ != ButtonClaimDailyRewardStatus::NeedShowAds) return;
        if (GameAnalyticsManager* a = GameAnalyticsManager::Instance()) a->VideoAdRewardDeliveredEvent(kReward, kPosition);
        cell->ClaimReward();
      },
      nullptr);
}

void DailyRewardItem::ClaimReward() {
  DailyEventManager* calendar = DailyEventManager::Instance();
  if (!calendar) return;
  const DailyEventManager::Claim claim = calendar->ClaimDay(ID);
  MenuManager* hub = MenuManager::Instance();
  if (claim.granted && hub) {
    if (claim.diamonds > 0)
      hub->DisplayCoinRewardEffect(activeBg ? activeBg->transform().position() : transform().position(), nullptr);
    // The item's card follows the diamonds' flight.
    if (EquipmentDatabase::Row item = claim.itemId >= 0 ? EquipmentDatabase::GetEquipmentItem(claim.itemId) : nullptr) {
      const auto income = claim.addOnBefore.first;
      const auto speed = claim.addOnBefore.second;
      // The item, income and speed are captured by value, as the claim is gone by the time a
      // delayed call runs. Without diamonds the delay is 0.
      Timer::DelayedCall(claim.diamonds > 0 ? MenuManager::P_CURRENCY_FLY_ANIMATION_DURATION : 0, [item, income, speed] {
        if (MenuManager* h = MenuManager::Instance()) h->DisplayEquipmentUnlockPopup(*item, income, speed);
      }, hub);
    }
  }
  // Asks the calendar instead of claim.granted, so a day that was already claimed also gets its
  // tick.
  if (calendar->IsDayClaimed(ID)) SetCurrentDayStatus(isCurrentDay_, ButtonClaimDailyRewardStatus::Claimed);
  if (MainMenu* screen = MainMenu::Instance()) screen->CheckShowNotiDailyReward();
}
