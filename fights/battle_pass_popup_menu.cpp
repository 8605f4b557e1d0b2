/*
 * Runs the battle-pass ladder screen: it fills the list, offers the VIP ticket and starts the boss
 * fight. ShowBattlePassPopup loads the table and goes on to CheckToShowView, which may put the
 * introduction first; OnShowMainView then calls Init to fill the list and set the buttons.
 * Progress and claims exist in an event and a regular form, and IsEvent, asked anew each time,
 * decides which one is read.
 */
#include "fights/battle_pass_popup_menu.h"

#include <algorithm>
#include <cstdio>

#include "ads/monetizr_sponsored_manager.h"
#include "core/date_time.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "core/timer.h"
#include "engine/find.h"
#include "engine/log.h"
#include "fights/boss_battle_pass.h"
#include "fights/game_mini_manager.h"
#include "fights/minigame.h"
#include "fights/vs_popup.h"
#include "room/exercise.h"
#include "room/game_room_manager.h"
#include "services/game_analytics_manager.h"
#include "ui/iap_impression_source.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"
#include "ui/menu_tab_route.h"

bool BattlePassPopupMenu::IsEvent() {
  const GameMiniManager* host = GameMiniManager::Instance();
  return host && host->isBattlePassEvent;
}

int BattlePassPopupMenu::ActiveProgress(const GameState& state) {
  return IsEvent() ? state.BattlePassEventProgress : state.BattlePassProgress;
}

bool BattlePassPopupMenu::IsClaimed(const GameState& state, int id, TypeOfTicket type) {
  const bool event = IsEvent();
  if (type == TypeOfTicket::Vip) return event ? state.isClaimVipTicketEvent(id) : state.isClaimVipTicket(id);
  if (type == TypeOfTicket::Free) return event ? state.isClaimFreeTicketEvent(id) : state.isClaimFreeTicket(id);
  return false;
}

// Takes the highest ID, not the row count, so the table's order does not matter. With 30 as the
// highest, progress 30 still has a fight and 31 is complete; an empty table gives 0, so progress 1
// already counts as complete.
bool BattlePassPopupMenu::IsLadderComplete(const GameState& state) {
  const auto& rows = MinigameDatabase::GetAllBattlePasses();
  int last = 0;
  for (const auto& row : rows)
    if (row) last = std::max(last, row->ID);
  return ActiveProgress(state) > last;
}

std::string BattlePassPopupMenu::CountdownText(const DateTime& end, const DateTime& now) {
  TimeSpan left = end - now;
  // An end already past shows as zero, not as negative numbers. With 2 days, 3 hours and 4 minutes
  // left the text is "2 DAYS 03H 04M".
  if (left.TotalSeconds() < 0) left = TimeSpan();
  char text[64];
  if (left.Days() > 1)
    std::snprintf(text, sizeof text, "%d DAYS %02dH %02dM", left.Days(), left.Hours(), left.Minutes());
  else
    std::snprintf(text, sizeof text, "%d DAY %02dH :%02dM", left.Days(), left.Hours(), left.Minutes());
  return text;
}

void BattlePassPopupMenu::OnEnable() {
  PopupMenu::OnEnable();
  if (IsEvent() && txtDate) {
    // Enabling again would otherwise leave the earlier countdown running beside the new one.
    StopRoutine(countdown_);
    countdown_ = StartRoutine(CountdownEvent(countdownPeriod));
  }
}

void BattlePassPopupMenu::ShowBattlePassPopup() {
  if (!dataLoaded) {
    battlePassesList = MinigameDatabase::GetAllBattlePasses();
    dataLoaded = true;
  }
  CheckToShowView();
}

void BattlePassPopupMenu::CheckToShowView() {
  if (mainView) mainView->SetActive(false);
  GameState* state = GameManager::CurrentState();
  const GameMiniManager* host = GameMiniManager::Instance();
  MenuManager* hub = MenuManager::Instance();
  // The introduction needs a hub to show it. Without one the flag stays unset, so the introduction
  // is still due at a later opening.
  if (host && host->ShowBattlePassIntroPopup() && state && !state->IntroPopupShowed && hub) {
    engine::Ref<BattlePassPopupMenu> self(this);
    state->IntroPopupShowed = true;
    // The main view stays hidden until this callback runs. The popup may be gone by then, hence
    // the Ref.
    hub->DisplayBattlePassIntroPopup([self] {
      if (self) self->OnShowMainView();
    });
    return;
  }
  OnShowMainView();
}

void BattlePassPopupMenu::OnShowMainView() {
  if (mainView) mainView->SetActive(true);
  Init();
}

void BattlePassPopupMenu::Init() {
  if (MainMenu* screen = MainMenu::Instance()) screen->HideMainCamAndMainCanvasGroup(MenuTabRoute::Tournament);
  // Loads the table here too if it is still empty, so Init does not depend on ShowBattlePassPopup
  // having filled it.
  if (battlePassesList.empty() || !dataLoaded) {
    battlePassesList = MinigameDatabase::GetAllBattlePasses();
    dataLoaded = true;
  }
  const GameState* state = GameManager::CurrentState();
  const int progress = state ? ActiveProgress(*state) : 1;
  if (BattlePassListAdapter* list = listAdapter.Get()) {
    list->ClearData();
    // The list gets the rows in reverse, so the table's last row is on top.
    list->rows.assign(battlePassesList.rbegin(), battlePassesList.rend());
    list->LoadData();
    const int index = JumpIndex(static_cast<int>(battlePassesList.size()), progress);
    engine::Ref<BattlePassListAdapter> ref(list);
    // LoadData has just shown the list from its first row; the jump follows 0.2 s later. The list
    // may be destroyed in between, so the call tests a Ref.
    Timer::DelayedCall(0.2f, [ref, index] {
      if (ref) ref->JumpToSpecificIndex(index);
    }, this);
  }
  if (engine::Button* vip = btnGetVip.Get()) {
    const bool owned = state && state->VipTicketPurchased();
    vip->SetInteractable(!owned);
    if (!owned)
      if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) {
        analytics->EventIAPButtonShow("battle_pass", "vip_ticket");
        analytics->EventIAPIconShow(IconEventList::vipticket);
      }
  }
  RefreshFightButton();
}

// Shows either the fight button or the completion object. Without a game state the ladder counts
// as not complete and the button stays.
void BattlePassPopupMenu::RefreshFightButton() {
  const GameState* state = GameManager::CurrentState();
  const bool complete = state && IsLadderComplete(*state);
  if (engine::Button* fight = btnFight.Get()) fight->gameObject().SetActive(!complete);
  if (engine::GameObject* done = ladderComplete.Get()) done->SetActive(complete);
}

void BattlePassPopupMenu::OnClickConfirm() {
  const GameState* state = GameManager::CurrentState();
  GameRoomManager* room = GameRoomManager::Instance();
  // Past the last rung there is no boss to fight: the ladder shows complete.
  if (!state || !room || IsLadderComplete(*state) || !MinigameDatabase::GetBattlePass(ActiveProgress(*state))) {
    RefreshFightButton();
    return;
  }
  // One fight at a time: the ladder's fight waits for the running fight or minigame to end.
  if (const GameMiniManager* host = GameMiniManager::Instance(); host && host->IsBusy()) {
    engine::Log::Warning("[BattlePassPopupMenu] A fight or minigame runs; the battle-pass fight does not start");
    return;
  }
  if (MainMenu* screen = MainMenu::Instance()) screen->ShowMainCamAndMainCanvasGroup(MenuTabRoute::Tournament);
  // Read once, so the fight, the versus screen and the analytics event all get the same rung.
  const int id = ActiveProgress(*state);
  MoveOffscreen();
  room->GotoMinigame(Exercise::Battle, id);
  if (MenuManager* hub = MenuManager::Instance()) hub->ShowVSPopup(id);
  // Without a versus screen the fight's own interface comes up at once.
  const VSPopup* vs = engine::FindObjectOfType<VSPopup>(false);
  // Must come after GotoMinigame and ShowVSPopup: only then can it be seen whether a versus screen
  // is active and which minigame the host holds.
  if (!(vs && vs->gameObject().activeInHierarchy())) {
    const GameMiniManager* host = GameMiniManager::Instance();
    if (_Minigame* fight = host ? host->GetMinigame() : nullptr) fight->StartUncovered();
  }
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->BattlePassBossFight(id);
}

// Does nothing once the ticket is owned, so neither the offer nor the click event is repeated.
// Without a game state the ticket counts as not owned.
void BattlePassPopupMenu::OnClickGetVip() {
  const GameState* state = GameManager::CurrentState();
  if (state && state->VipTicketPurchased()) return;
  auto open = [] {
    if (MenuManager* hub = MenuManager::Instance())
      hub->DisplayVipTicket(IAPImpressionSource::icon_click, IAPImpressionPosition::none, nullptr);
  };
  // With a GameManager the offer is handed over as a callback to the purchase set-up; without one
  // it opens directly.
  if (GameManager* gm = GameManager::Instance())
    gm->EnsureInitIAPManager(open);
  else
    open();
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance())
    analytics->EventIAPButtonClick("battle_pass", "vip_ticket");
}

void BattlePassPopupMenu::OnBack() {
  PopupMenu::OnBack();
  if (MonetizrSponsoredManager* sponsor = MonetizrSponsoredManager::Instance())
    sponsor->TriggerShowIntroPopup(MonetizrOpenRoute::FromBattlePass);
}

// Writes the text before the first wait, so the date shows without a delay of one period. A period
// of zero or less becomes 1 s, which keeps the endless loop from running without a real pause.
engine::Routine BattlePassPopupMenu::CountdownEvent(float timerUpdate) {
  while (true) {
    if (const GameMiniManager* host = GameMiniManager::Instance(); host && txtDate)
      txtDate->SetText(CountdownText(host->TimeEndBattlePass(), DateTime::Now()));
    co_await engine::WaitRealtime{timerUpdate > 0 ? timerUpdate : 1.0f};
  }
}

// Compares the player's health and damage, bonuses included, with the targets of the current
// rung's boss; a missing state, rung or boss gives false. Reaching a target exactly is enough: 120
// health plus a bonus of 30 meets a target of 150. For damage, the y values of both sides are
// compared.
bool BattlePassPopupMenu::CheckReadyFightBattlePass() const {
  const GameState* state = GameManager::CurrentState();
  if (!state) return false;
  const auto rung = MinigameDatabase::GetBattlePass(ActiveProgress(*state));
  const auto boss = rung ? MinigameDatabase::GetBossBattlePass(rung->BossID) : nullptr;
  if (!boss) return false;
  const int hp = MainDatabase::GetCharacterHP(state->CurrentCustomer(), state->Progress) + state->GetBonusHPPlayer();
  const float damage = MainDatabase::GetCharacterDamage(state->CurrentCustomer(), state->Progress).y +
                       static_cast<float>(state->GetBonusDamagePlayer());
  return hp >= boss->TargetHP && boss->TargetDamage.y <= damage;
}
