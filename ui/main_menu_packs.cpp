// The pack offers' availability (the shop's cards, the offer popups and the main screen's icons ask
// the same rules) and their countdown texts.
#include <fmt/format.h>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "ui/main_menu.h"

namespace {

// The pack's equipment is owned (numbers count from 1).
bool OwnsEquipmentNumber(const GameState& state, int number) { return state.HasEquipmentItem(number - 1); }

// Hours come from the whole tick count, so they run past 23 instead of wrapping into days: a span
// of 1 day, 2 hours, 3 minutes and 4 seconds is written as 26:03:04. A span of zero or less writes
// nothing, so the label keeps its last text.
void WriteCountdown(engine::Text* txt, TimeSpan left) {
  if (!txt || left.Ticks() <= 0) return;
  const auto hours = left.Ticks() / TimeSpan::TicksPerHour;
  txt->SetText(fmt::format("{:02}:{:02}:{:02}", hours, left.Minutes(), left.Seconds()));
}

}  // namespace

// The end time itself still counts as available. Unlike the epic and legendary rules, this one
// does not need the store manager to exist, and it alone has a deadline.
bool MainMenu::IsStarterPackAvailable() {
  const GameAdsManager* ads = GameAdsManager::Instance();
  const GameState* state = GameManager::CurrentState();
  return ads && state && ads->enableStarterPack && state->Progress >= ads->levelActiveStarterPack &&
         !OwnsEquipmentNumber(*state, ads->starterPackItemRewardID) && DateTime::Now() <= state->EndTimeOfStarterPack;
}

bool MainMenu::IsEpicPackAvailable() {
  const GameManager* gm = GameManager::Instance();
  const GameAdsManager* ads = GameAdsManager::Instance();
  const GameState* state = GameManager::CurrentState();
  return gm && gm->GameIAPManager && ads && state && state->Progress >= ads->levelActiveEpicPack && ads->enableEpicPack &&
         !OwnsEquipmentNumber(*state, ads->epicPackItemID);
}

bool MainMenu::IsLegendaryPackAvailable() {
  const GameManager* gm = GameManager::Instance();
  const GameAdsManager* ads = GameAdsManager::Instance();
  const GameState* state = GameManager::CurrentState();
  return gm && gm->GameIAPManager && ads && state && state->Progress >= ads->levelActiveLegendaryPack &&
         ads->enableLegendaryPack && !OwnsEquipmentNumber(*state, ads->legendaryPackItemID);
}

bool MainMenu::IsProgressionPackSale() {
  const GameManager* gm = GameManager::Instance();
  const GameAdsManager* ads = GameAdsManager::Instance();
  const GameState* state = GameManager::CurrentState();
  if (!gm || !gm->GameIAPManager || !ads || !state || !ads->enableProgressionPackDiscount) return false;
  const DateTime now = DateTime::Now();
  const ProgressionPackProperties& packs = state->ProgressionPacks;
  // The window takes in its start and leaves out its end: from 10:00 to 12:00, the sale is on at
  // 10:00 and off at 12:00. One pack still on offer is enough.
  return now >= packs.StartDiscountProgressionPackTime && now < packs.EndDiscountProgressionPackTime &&
         (IsEpicPackAvailable() || IsLegendaryPackAvailable());
}

// Goes negative once the sale has ended and ignores the start time, so a positive result alone
// does not mean a sale is on; IsProgressionPackSale answers that.
TimeSpan MainMenu::GetTimeRemainingProgressionPackSale() {
  const GameState* state = GameManager::CurrentState();
  return state ? state->ProgressionPacks.EndDiscountProgressionPackTime - DateTime::Now() : TimeSpan::Zero();
}

void MainMenu::UpdateTimeCountdownStarterPack(engine::Text* txt) {
  if (const GameState* state = GameManager::CurrentState()) WriteCountdown(txt, state->EndTimeOfStarterPack - DateTime::Now());
}

void MainMenu::UpdateTimeCountdownProgressionPacksSale(engine::Text* txt) {
  WriteCountdown(txt, GetTimeRemainingProgressionPackSale());
}
