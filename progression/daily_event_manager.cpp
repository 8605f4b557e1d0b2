/*
 * Runs the daily reward calendar from configuration to payout. The configuration step fills the
 * reward list, falling back to the built-in days; the icon check then starts the calendar if
 * needed, stores today's index in `DaysPassed` and updates the main screen. Cell states are worked
 * out from a day index and the claimed days in the saved game state, while `ClaimDay` checks
 * against the stored `DaysPassed`, so the icon check must have run before later days can be
 * claimed. Start date, claims and the remind flag live in `GameState`; the reward list and day
 * index live only in this object.
 */
#include "progression/daily_event_manager.h"

#include <algorithm>

#include "core/currency_positions.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/hb_vital_manager.h"
#include "core/network_utils.h"
#include "core/remote_config_reader.h"
#include "core/save_manager.h"
#include "core/table_reader.h"
#include "core/time_sync.h"
#include "engine/log.h"
#include "progression/daily_config_text.h"
#include "progression/equipment_manager.h"
#include "services/game_analytics_manager.h"
#include "ui/main_menu.h"

namespace {

// An item id of 0 means no item. Day 7 gives 100 diamonds and item 28, or 100 + 200 = 300 diamonds
// when the compensation is paid instead.
constexpr const char* kBuiltInRewards = R"([
  {"Title": "Day 1", "rewardValue": 30, "rewardItem": 0, "compensationReward": 0},
  {"Title": "Day 2", "rewardValue": 30, "rewardItem": 0, "compensationReward": 0},
  {"Title": "Day 3", "rewardValue": 0, "rewardItem": 9, "compensationReward": 50},
  {"Title": "Day 4", "rewardValue": 40, "rewardItem": 0, "compensationReward": 0},
  {"Title": "Day 5", "rewardValue": 50, "rewardItem": 0, "compensationReward": 0},
  {"Title": "Day 6", "rewardValue": 60, "rewardItem": 0, "compensationReward": 0},
  {"Title": "Day 7", "rewardValue": 100, "rewardItem": 28, "compensationReward": 200}
])";

// Without a save manager the change stays in memory only.
void SaveState() {
  if (SaveManager* save = SaveManager::InstanceOrNull()) save->SaveGame();
}

}  // namespace

// ---- Configuration -----------------------------------------------------------------------------

std::vector<DailyRewardItemProperty> DailyEventManager::BuiltInRewards() {
  bool ok = false;
  return ParseRewards(kBuiltInRewards, ok);
}

// `ok` reports only that the text is an array. An array without a single object gives `ok` true
// and an empty list, so callers should test the list itself.
std::vector<DailyRewardItemProperty> DailyEventManager::ParseRewards(const std::string& jsonText, bool& ok) {
  return daily_config_text::ReadList<DailyRewardItemProperty>(
      "config_daily_reward", "[DailyEventManager]", jsonText, ok, [](const TableReader::Json& element) {
        DailyRewardItemProperty day;
        day.Title = daily_config_text::StripQuotes(TableReader::TextOr(element, "Title"));
        day.rewardValue = daily_config_text::NonNegative(TableReader::Int(element, "rewardValue"));
        day.rewardItem = daily_config_text::NonNegative(TableReader::Int(element, "rewardItem"));
        day.compensationReward = daily_config_text::NonNegative(TableReader::Int(element, "compensationReward"));
        return day;
      });
}

void DailyEventManager::RemoteConfigUpdate(bool isOnline, std::function<void()> finish) {
  RemoteConfigReader reader = RemoteConfigReader::ForKey("DailyEventManager", "config_daily_reward", isOnline);
  reader.Bool("EnableDailyReward", EnableDailyReward).Int("LevelEnable", LevelEnableDailyReward);
  const std::string list = daily_config_text::ListText(reader, "RewardDetails", "");
  reader.Save();
  bool ok = false;
  // An empty text means no list was supplied and is not parsed; it falls through to the built-in
  // days without the warning that an unusable list gets.
  DailyRewardItemProperties = list.empty() ? std::vector<DailyRewardItemProperty>{} : ParseRewards(list, ok);
  if (DailyRewardItemProperties.empty()) {
    if (!list.empty()) engine::Log::Warning("[DailyEventManager] RewardDetails holds no day; the built-in days apply");
    DailyRewardItemProperties = BuiltInRewards();
  }
  if (finish) finish();
}

// ---- Day arithmetic ----------------------------------------------------------------------------

DateTime DailyEventManager::Now() { return TimeSync::GetOnlineTimeOrLocal(); }

// Counting from midnight of the start date makes the index change with the calendar date, not
// after 24 hours. A start on the 10th at 22:00 and a check on the 11th at 01:00 are 25 hours from
// that midnight, so the result is 1. A clock set back before the start date can give a negative
// result.
int DailyEventManager::DaysBetween(DateTime start, DateTime now, TimeSpan* span) {
  const TimeSpan passed = now - start.Date();
  if (span) *span = passed;
  return passed.Days();
}

// Seven or more days give 6, five days give 4, and an empty list gives -1, which makes loops up to
// this index run zero times.
int DailyEventManager::LastDayIndex() const {
  return std::min(LIMIT_DAY_CHECK_REWARD, static_cast<int>(DailyRewardItemProperties.size()) - 1);
}

bool DailyEventManager::IsDayClaimed(int index) const {
  const GameState* state = GameManager::CurrentState();
  if (!state) return false;
  const auto& days = state->DaysReceiveReward;
  return std::find(days.begin(), days.end(), index) != days.end();
}

// Returns the new index without storing it; the caller assigns it. The remind flag is therefore
// worked out from the previous `DaysPassed`, and `TimeSpanDaysPassed` is updated as a side effect.
int DailyEventManager::CheckDaysPassed() {
  GameState* state = GameManager::CurrentState();
  if (!state) return DaysPassed;
  const DateTime now = Now();
  // The whole date decides a new day: the same day of a later month is a new day too.
  if (now.Date() == state->LastPlayTime.Date())
    state->IsShowDailyRewardRemind = false;
  else
    state->IsShowDailyRewardRemind = DaysPassed < LIMIT_DAY_CHECK_REWARD || CheckHasRewardNotReceive();
  return DaysBetween(state->StartTimeDailyReward, now, &TimeSpanDaysPassed);
}

bool DailyEventManager::IsEnableDailyEvent() const {
  const GameState* state = GameManager::CurrentState();
  return EnableDailyReward && state && state->Progress >= LevelEnableDailyReward;
}

bool DailyEventManager::CheckHasRewardNotReceive() const {
  // Clamped to the last day, since `DaysPassed` keeps growing after the calendar ends: on index 20
  // with seven days, days 0 to 6 are checked. A negative index checks nothing and returns false.
  const int last = std::min(DaysPassed, LastDayIndex());
  for (int day = 0; day <= last; ++day)
    if (!IsDayClaimed(day)) return true;
  return false;
}

bool DailyEventManager::IsAvailableDailyReward() const {
  return DaysPassed < LIMIT_DAY_CHECK_REWARD || CheckHasRewardNotReceive();
}

void DailyEventManager::CheckShowIconDailyReward() {
  MainMenu* screen = MainMenu::Instance();
  GameState* state = GameManager::CurrentState();
  if (!state || !IsEnableDailyEvent()) {
    if (screen) screen->CheckShowDailyReward(false);
    return;
  }
  // A start time must exist before the days are counted, so this comes ahead of `CheckDaysPassed`.
  // The new start is saved at once, so a restart does not begin the calendar again.
  if (!state->IsStartDailyReward || state->StartTimeDailyReward.Ticks() == 0) {
    // A start at the minimum date came from a failed time read; the calendar starts again today,
    // keeping the days already claimed.
    if (state->IsStartDailyReward)
      engine::Log::Warning("[DailyEventManager] the calendar's start date is unknown; it starts today");
    state->StartTimeDailyReward = Now();
    state->IsStartDailyReward = true;
    SaveState();
  }
  DaysPassed = CheckDaysPassed();
  checkedThisRun_ = true;
  // The day index is already stored by now, so claims work even when the main screen is absent.
  if (!screen) return;
  // The icon stays while days are still to come or a reached day is unclaimed. With seven days it
  // goes on index 6 once all are claimed, but a missed day 2 keeps it visible.
  if (DaysPassed < LastDayIndex() || CheckHasRewardNotReceive()) {
    screen->CheckShowNotiDailyReward();
    screen->CheckShowDailyReward(true);
  } else {
    screen->CheckShowDailyReward(false);
  }
}

void DailyEventManager::OnApplicationPause(bool paused) {
  // Before start-up's own check there is nothing to count again.
  if (!paused && checkedThisRun_) CheckShowIconDailyReward();
}

// ---- Cells and claims --------------------------------------------------------------------------

bool DailyEventManager::CanReclaimWithAds() {
  // A missing vital manager counts as no, so a missed day is then shown as offline.
  const HBVitalManager* vital = HBVitalManager::Instance();
  return NetworkUtils::HasConnection() && vital && !vital->IsVitalActive_Ads();
}

// With today at index 3, day 3 is active until claimed, day 4 is locked, and an unclaimed day 1
// needs an ad, or shows offline when `reclaimable` is false.
ButtonClaimDailyRewardStatus DailyEventManager::StatusOfDay(int index, int daysPassed, bool reclaimable,
                                                            bool& isToday) const {
  isToday = index == daysPassed;
  const bool claimed = IsDayClaimed(index);
  if (isToday) return claimed ? ButtonClaimDailyRewardStatus::Claimed : ButtonClaimDailyRewardStatus::Active;
  if (index > daysPassed) return ButtonClaimDailyRewardStatus::Locked;
  if (claimed) return ButtonClaimDailyRewardStatus::Claimed;
  return reclaimable ? ButtonClaimDailyRewardStatus::NeedShowAds : ButtonClaimDailyRewardStatus::Offline;
}

// Missed days pass these checks as well as today's; whether an ad was watched is not checked here,
// so the caller must settle that first. A refused claim returns with `granted` false and changes
// nothing.
DailyEventManager::Claim DailyEventManager::ClaimDay(int index) {
  Claim claim;
  GameState* state = GameManager::CurrentState();
  // A day is granted once, and only when it has come.
  if (!state || index < 0 || index >= static_cast<int>(DailyRewardItemProperties.size()) || index > DaysPassed ||
      IsDayClaimed(index))
    return claim;
  const DailyRewardItemProperty day = DailyRewardItemProperties[static_cast<std::size_t>(index)];
  // The claim is recorded before anything is paid, so every save holds the goods with it.
  state->DaysReceiveReward.push_back(index);
  claim.granted = true;
  GameAnalyticsManager* analytics = GameAnalyticsManager::Instance();
  auto pay = [&](int diamonds) {
    if (diamonds <= 0) return;
    state->AddCoin(diamonds);
    claim.diamonds += diamonds;
    if (analytics) analytics->EventCoinReceive(CoinReceivePosition::daily_reward, diamonds);
  };
  // The item first: the diamonds' save then holds it too.
  int compensation = 0;
  if (day.rewardItem > 0) {
    // Read before the grant, because afterwards the totals may already include the new item.
    const auto before = state->GetTotalEquipmentAddOn();
    // An owned item, or one the table lacks, pays the day's compensation instead.
    const auto grant = EquipmentManager::GrantRewardItem(day.rewardItem, day.compensationReward, "daily_reward");
    if (grant.item) {
      claim.itemId = grant.item->ID;
      claim.addOnBefore = before;
    }
    compensation = grant.compensationDiamonds;
  }
  pay(day.rewardValue);
  pay(compensation);
  // A day that paid only an item, such as day 3 with item 9 newly granted, adds no diamonds, so
  // the claim is saved explicitly here.
  if (claim.diamonds == 0) SaveState();
  // Analytics counts days from 1, so index 0 is sent as day 1.
  if (analytics) analytics->EventDailyRewardClick(index + 1);
  return claim;
}
