/*
 * Drives the price button of a shop item. InitItemView stores a record and UpdateBtnView redraws
 * from it: a priced button just shows its price, while a free button goes on to the community
 * link, the ready state or a network time check. That check runs through StartNetworkCheck,
 * C_FetchOnlineTime and OnNetworkTime, and ends in a retry, a cooldown clock or EnableFreeButton.
 * Each redraw raises generation_, and delayed calls and network answers compare it with the number
 * they started with, so outdated ones do nothing.
 */
#include "shop/shop_popup_button_view.h"

#include <fmt/format.h>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/time_sync.h"
#include "core/timer.h"
#include "fights/check_free_ads_ui.h"
#include "services/game_analytics_manager.h"
#include "shop/shop_popup_button_touch_zone.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

void Show(const engine::Ref<engine::Text>& text, bool on) {
  if (text) text->gameObject().SetActive(on);
}

}  // namespace

// 3725 seconds read 01:02:05 after the icon.
std::string ShopPopupButtonView::CooldownText(int remainingSeconds) {
  const TimeSpan left = TimeSpan::FromSeconds(remainingSeconds);
  return fmt::format("{} {:02}:{:02}:{:02}", ADS_BTN_MESSAGE, left.Hours(), left.Minutes(), left.Seconds());
}

void ShopPopupButtonView::Awake() {
  if (button) {
    engine::Ref<ShopPopupButtonView> self(this);
    pressListener_ = button->onClick.Add([self] {
      if (self) self->OnButtonClick();
    });
  }
  if (touchZone) {
    engine::Ref<ShopPopupButtonView> self(this);
    touchZone->IsPressing.Add([self](bool pressing) {
      if (self) self->IsPressing.Invoke(pressing);
    });
  }
}

void ShopPopupButtonView::OnDestroy() {
  // An id of 0 means Awake never added the listener.
  if (button && pressListener_) button->onClick.Remove(pressListener_);
}

void ShopPopupButtonView::OnEnable() {
  // Deactivation stopped the routines; the cooldown is recomputed from its stored start.
  if (inited) UpdateBtnView();
}

void ShopPopupButtonView::InitItemView(const ShopItemViewData& viewData) {
  currentViewData = viewData;
  productID = viewData.PackId;
  hasRecord_ = true;
  inited = true;
  UpdateBtnView();
}

// Brings the button to a neutral state that each redraw builds on. Raising the generation outdates
// pending delayed calls and network answers, which cannot be stopped by id as the two routines
// are.
void ShopPopupButtonView::ResetView() {
  ++generation_;
  if (cooldownRoutine_.Valid()) StopRoutine(cooldownRoutine_);
  if (onlineTimeRoutine_.Valid()) StopRoutine(onlineTimeRoutine_);
  if (button) button->SetInteractable(true);
  Show(normalText, false);
  Show(discordText, false);
  Show(beforeDiscountPriceText, false);
  Show(discountedPriceText, false);
  if (loadingAnimation) loadingAnimation->SetActive(false);
  if (redDot) redDot->gameObject().SetActive(false);
  if (checkFreeAdsUi) checkFreeAdsUi->ToggleActivation(false);
}

void ShopPopupButtonView::UpdateBtnView() {
  if (!hasRecord_) return;
  ResetView();
  if (!IsFreeRewardBtn()) {
    // Both conditions are needed: a discount flag without a struck-through price falls back to the
    // single price below.
    if (currentViewData.IsShowDiscount && !currentViewData.FakeProductCost.empty()) {
      if (beforeDiscountPriceText) beforeDiscountPriceText->SetText(currentViewData.FakeProductCost);
      if (discountedPriceText) discountedPriceText->SetText(currentViewData.ActualProductCost);
      Show(beforeDiscountPriceText, true);
      Show(discountedPriceText, true);
    } else if (normalText) {
      // Time Rush items are priced in diamonds, so the coin icon goes in front of the number;
      // other prices are shown as they come.
      normalText->SetText(currentViewData.ShopPopupItemType == ShopPopupItemType::TIME_RUSH
                              ? fmt::format("{} {}", COIN_BTN_MESSAGE, currentViewData.ActualProductCost)
                              : currentViewData.ActualProductCost);
      Show(normalText, true);
    }
    return;
  }
  const GameState* state = GameManager::CurrentState();
  // The community link comes first and hides the ad offer until it has been clicked once.
  if (isJoinDiscordBtn && state && !state->IsShopDiscordBtnClicked) {
    Show(discordText, true);
    if (redDot) redDot->gameObject().SetActive(true);
    return;
  }
  Show(normalText, true);
  // An item already marked ready skips the network check and its loading animation.
  if (ReadyFlag()) {
    EnableFreeButton();
    return;
  }
  // The number is copied so the delayed call can tell whether another redraw has happened in the
  // meantime.
  const int generation = generation_;
  engine::Ref<ShopPopupButtonView> self(this);
  Timer::DelayedCall(DELAY_TO_CHECK, [self, generation] {
    if (self && self->generation_ == generation) self->StartNetworkCheck();
  }, this);
}

// Kinds without a flag of their own, and a missing state, count as not ready and so go through the
// network check.
bool ShopPopupButtonView::ReadyFlag() const {
  const GameState* state = GameManager::CurrentState();
  if (!state) return false;
  switch (currentViewData.ShopPopupItemType) {
    case ShopPopupItemType::COIN_PACK: return state->IsCoinPackAdsReady;
    case ShopPopupItemType::TIME_RUSH: return state->IsTimeRushAdsReady;
    default: return false;
  }
}

void ShopPopupButtonView::StartNetworkCheck() {
  // The button stays off while the time is unknown, so the ad cannot be taken before the cooldown
  // is checked.
  if (button) button->SetInteractable(false);
  if (onlineTimeRoutine_.Valid()) StopRoutine(onlineTimeRoutine_);
  if (loadingAnimation) loadingAnimation->SetActive(true);
  Show(normalText, false);
  onlineTimeRoutine_ = StartRoutine(C_FetchOnlineTime(generation_));
}

engine::Routine ShopPopupButtonView::C_FetchOnlineTime(int generation) {
  co_await engine::WaitRealtime{DELAY_TO_FETCH_ONLINE_TIME};
  engine::Ref<ShopPopupButtonView> self(this);
  // The network answers later; an answer for an older refresh is dropped.
  TimeSync::RequestOnlineTime([self, generation](DateTime now) {
    // An inactive button drops the answer too; OnEnable starts a new check when it is shown again.
    if (self && self->generation_ == generation && self->gameObject().activeInHierarchy()) self->OnNetworkTime(now);
  });
}

void ShopPopupButtonView::OnNetworkTime(DateTime now) {
  if (loadingAnimation) loadingAnimation->SetActive(false);
  Show(normalText, true);
  // MinValue stands for a failed request.
  if (now == DateTime::MinValue()) {
    // Without a network time the cooldown cannot be known: it never counts as over. The button
    // stays off and asks again.
    if (button) button->SetInteractable(false);
    if (normalText) normalText->SetText(fmt::format("{} --:--:--", ADS_BTN_MESSAGE));
    const int generation = generation_;
    engine::Ref<ShopPopupButtonView> self(this);
    Timer::DelayedCall(RETRY_ONLINE_TIME_SECONDS, [self, generation] {
      if (self && self->generation_ == generation) self->StartNetworkCheck();
    }, this);
    return;
  }
  int remaining = 0;
  // The call fills in remaining when it reports that a cooldown is still running.
  if (GameAdsManager::ShouldStartAdsCountDown(now, currentViewData.ShopPopupItemType, currentViewData.AdsCooldownDuration,
                                              remaining)) {
    adsRemainCooldownDurationInSeconds = remaining;
    if (button) button->SetInteractable(false);
    if (cooldownRoutine_.Valid()) StopRoutine(cooldownRoutine_);
    // Draws the first value at once, since the routine waits a second before its first update.
    ShowCooldownClock();
    cooldownRoutine_ = StartRoutine(C_Cooldown());
    return;
  }
  EnableFreeButton();
}

void ShopPopupButtonView::ShowCooldownClock() {
  if (normalText) normalText->SetText(CooldownText(adsRemainCooldownDurationInSeconds));
}

// With 2 seconds left it waits, shows 1, waits, shows 0 and then enables the button. The count
// lives in the member, so ShowCooldownClock and the public getter see the same number.
engine::Routine ShopPopupButtonView::C_Cooldown() {
  while (adsRemainCooldownDurationInSeconds > 0) {
    co_await engine::WaitRealtime{ONE_SECOND};
    --adsRemainCooldownDurationInSeconds;
    ShowCooldownClock();
  }
  EnableFreeButton();
}

void ShopPopupButtonView::EnableFreeButton() {
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
    analytics->VideoAdOfferEvent("shop_free_coin", "shop");
  if (button) button->SetInteractable(true);
  // Without the free-ads component this stays false and the red dot is shown.
  bool adsFree = false;
  if (checkFreeAdsUi) {
    checkFreeAdsUi->ToggleActivation(true);
    adsFree = checkFreeAdsUi->isFree;
  }
  if (redDot) redDot->gameObject().SetActive(!adsFree);
  if (normalText) normalText->SetText(fmt::format("{} {}", ADS_BTN_MESSAGE, FREE));
  // Marks the item kind as ready; for the diamond pack, the shop model takes the mark back when a
  // reward is paid.
  GameAdsManager::SetAdsReadyFlag(currentViewData.ShopPopupItemType, true);
}

void ShopPopupButtonView::OnButtonClick() {
  // Switched off at once so a second press cannot ask for the same reward; ResetView switches it
  // on again at the next redraw.
  if (IsFreeRewardBtn() && button) button->SetInteractable(false);
  OnShopButtonClick.Invoke(productID, transform().position());
}
