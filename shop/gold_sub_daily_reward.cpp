/*
 * Works out and pays the daily reward of the gold membership. Set stores the callbacks and starts
 * a routine that waits for the game and store, computes the days and amounts, then enables the
 * claim button and reports success or failure. ClaimRewardClicked pays those stored amounts,
 * closes the popup and runs the last callback. The flag computed_ links the two: it is raised once
 * the amounts are ready and lowered by a new Set or a claim, so one computation pays at most once.
 */
#include "shop/gold_sub_daily_reward.h"

#include "ads/game_ads_manager.h"
#include "core/currency.h"
#include "core/currency_positions.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/network_utils.h"
#include "core/time_sync.h"
#include "engine/log.h"
#include "room/head_menu.h"
#include "services/game_analytics_manager.h"
#include "shop/iap_manager.h"
#include "ui/menu_manager.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}
}  // namespace

// Compares calendar dates, not elapsed hours: a claim at 23:50 makes a day due at 00:10. A default
// DateTime as last claim means never claimed; then the purchase day counts too, so a purchase on
// the 1st gives 3 on the 3rd, while a last claim on the 1st gives 2. A base date after today
// counts as 0 whole days.
int GoldSubDailyReward::DaysToReward(DateTime today, DateTime purchasedDay, DateTime lastClaim) {
  const bool claimed = lastClaim.Ticks() != DateTime().Ticks();
  const DateTime base = claimed ? lastClaim : purchasedDay;
  const std::int64_t days = (today.Date().Ticks() - base.Date().Ticks()) / TimeSpan::TicksPerDay;
  const int whole = days < 0 ? 0 : static_cast<int>(days);
  return claimed ? whole : whole + 1;
}

void GoldSubDailyReward::SetClaimable(bool on) {
  if (claimBtn) claimBtn->SetInteractable(on);
}

void GoldSubDailyReward::Set(std::function<void()> success, std::function<void()> failure, std::function<void()> cb) {
  showSuccess = std::move(success);
  showFailure = std::move(failure);
  callback = std::move(cb);
  computed_ = false;
  SetClaimable(false);
  // A routine still waiting from an earlier Set is stopped, otherwise both would finish and report
  // success or failure twice.
  if (c_DelayToShow.Valid()) StopRoutine(c_DelayToShow);
  c_DelayToShow = StartRoutine(C_DelayToShow());
}

engine::Routine GoldSubDailyReward::C_DelayToShow() {
  // While the income is 0 or the store is not initialized the routine keeps waiting, and neither
  // callback runs.
  co_await engine::WaitUntil{[] {
    const GameState* s = GameManager::CurrentState();
    const IAPManager* store = IAPManager::Instance();
    return s && s->TotalMoneyPerSecond() > 0 && store && store->IsInitialized();
  }};
  GameState* state = GameManager::CurrentState();
  const IAPManager* store = IAPManager::Instance();
  const GameAdsManager* ads = GameAdsManager::Instance();
  if (!state || !ads || !store || !state->IsGoldMembershipSubscriptionPurchased || !store->GoldMembershipInfo()) {
    // The callback is copied before the call because it may call Set, which would replace the
    // function while it runs. The claim stays off on this path.
    if (auto fail = showFailure) fail();
    co_return;
  }
  const auto rewards = ads->FetchGoldMemberShipIAPReward();
  // A network time that could not be read is no time: the device clock stands in.
  DateTime today = DateTime::Now();
  if (NetworkUtils::HasConnection())
    if (const DateTime online = TimeSync::GetOnlineTime(); online.Ticks() > DateTime::MinValue().Ticks()) today = online;
  const bool isNeedToAddMoreDay = state->LastDayReceiveGoldDailyReward.Ticks() == DateTime().Ticks();
  days_ = DaysToReward(today, state->GoldMembershipPurchasedDay, state->LastDayReceiveGoldDailyReward);
  // Used for the log only. The logged difference lacks the extra purchase day and the floor at 0,
  // so it can read 2 where days_ is 3.
  const DateTime base = isNeedToAddMoreDay ? state->GoldMembershipPurchasedDay : state->LastDayReceiveGoldDailyReward;
  engine::Log::Info("[Gold Membership] DAILY REWARD CALCULATE =============================================");
  engine::Log::Info("[Gold Membership] DateTime.Now: {}", DateTime::Now().ToIsoString());
  engine::Log::Info("[Gold Membership] GoldMembershipPurchasedDay: {}", state->GoldMembershipPurchasedDay.ToIsoString());
  engine::Log::Info("[Gold Membership] LastDayReceiveGoldDailyReward: {}", state->LastDayReceiveGoldDailyReward.ToIsoString());
  engine::Log::Info("[Gold Membership] isNeedToAddMoreDay: {}", isNeedToAddMoreDay);
  engine::Log::Info("[Gold Membership] timeSpanCanReceiveReward.TotalDays: {}",
                    static_cast<double>(today.Date().Ticks() - base.Date().Ticks()) / TimeSpan::TicksPerDay);
  engine::Log::Info("[Gold Membership] Daily reward days can receive is: {}", days_);
  engine::Log::Info("[Gold Membership] ===================================================================");
  diamondReward = days_ * rewards.dailyDiamonds;
  moneyReward = rewards.dailyMoney * days_;
  // These flags follow the daily rates and not the totals, so with 0 days due the rewards still
  // show, with amounts of 0.
  isHaveDiamondReward = rewards.dailyDiamonds > 0;
  isHaveMoneyReward = rewards.dailyMoney > 0;
  Show(diamondRewardGO, isHaveDiamondReward);
  Show(instantMoneyGO, isHaveMoneyReward);
  if (diamondRewardTxt) diamondRewardTxt->SetText(std::to_string(diamondReward));
  if (instantMoneyTxt) instantMoneyTxt->SetText(Currency::KiloFormat(moneyReward));
  // Raised before the success callback so that the callback finds the amounts and the claim ready.
  computed_ = true;
  SetClaimable(true);
  if (auto success = showSuccess) success();
}

void GoldSubDailyReward::ClaimRewardClicked() {
  GameState* state = GameManager::CurrentState();
  if (!state || !computed_) return;
  // Lowered before anything is paid, so a second click returns at the test above.
  computed_ = false;
  SetClaimable(false);
  // A claim of no day (the clock set back) keeps the last claim, so the day is not lost.
  if (days_ > 0) state->LastDayReceiveGoldDailyReward = DateTime::Now();
  MenuManager* hub = MenuManager::Instance();
  const bool paysDiamonds = isHaveDiamondReward && diamondReward > 0;
  const bool paysMoney = isHaveMoneyReward && moneyReward > 0;
  // Raised only when at least one effect will run, because the effects' release callback is what
  // lowers it again.
  if (hub && (paysDiamonds || paysMoney)) hub->IsPreventUpdateTopUI = true;
  // The effects may call release later, so it holds a reference it can test instead of the raw
  // pointer.
  engine::Ref<MenuManager> hubRef(hub);
  const auto release = [hubRef] {
    if (hubRef) hubRef->IsPreventUpdateTopUI = false;
  };
  const engine::Vec3 from = claimBtn ? claimBtn->transform().position() : engine::Vec3{};
  auto* analytics = GameAnalyticsManager::Instance();
  if (paysDiamonds) {
    state->AddCoin(diamondReward);
    if (HeadMenu* top = HeadMenu::Instance()) top->UpdateCoinValue(state->GetUserProperty()->Gem, true, true, 1.5f, true);
    if (hub) hub->DisplayCoinRewardEffect(from, release);
    if (analytics) analytics->EventCoinReceive(CoinReceivePosition::gold_subscription_daily_reward, diamondReward);
  }
  if (paysMoney) {
    // Taken before AddMoney so the top bar gets both the old and the new balance.
    const double before = state->GetMoney();
    state->AddMoney(moneyReward, false, true);
    if (HeadMenu* top = HeadMenu::Instance()) top->UpdateMoneyValue(before, state->GetMoney(), true, 1.5f);
    if (hub) hub->DisplayMoneyRewardEffect(release);
    if (analytics) analytics->EventMoneyReceive(MoneyReceivePosition::gold_subscription_daily_reward, moneyReward);
  }
  // The popup closes and the callback runs even when nothing was paid. The callback is copied
  // first, as it may call Set and replace the stored one.
  PopupMenu::OnBack();
  if (auto cb = callback) cb();
}
