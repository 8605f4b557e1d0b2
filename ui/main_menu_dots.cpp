// The main screen's tab dots: Shop (free or unseen shop content), Home (a full level bar),
// Tournament (the daily tournament) and Equipment (new or affordable equipment).
#include <algorithm>

#include "core/date_time.h"
#include "core/equipment_database.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "core/minigame_database.h"
#include "core/network_utils.h"
#include "fights/game_mini_manager.h"
#include "progression/equipment_manager.h"
#include "room/head_menu.h"
#include "shop/iap_manager.h"
#include "shop/shop_popup_item_type.h"
#include "ui/main_menu.h"
#include "ui/menu_tab_btn_ui_handler.h"

namespace {

GameState* State() { return GameManager::CurrentState(); }

// A store manager that doesn't exist yet counts as a disabled store, which keeps the Shop dot off.
bool StoreEnabled() {
  const IAPManager* store = IAPManager::Instance();
  return store && store->enableGameIAP;
}

// Accepts a null button, so a tab that can't be found is skipped without a test at each caller.
void SetDot(MenuTabBtnUiHandler* button, bool on) {
  if (button) button->SetNotification(on, 0, false);
}

bool BattlePassEvent() {
  const GameMiniManager* mini = GameMiniManager::Instance();
  return mini && mini->isBattlePassEvent;
}

}  // namespace

// ---- Shop ----------------------------------------------------------------------------------------

bool MainMenu::ShopDotOn(bool askGameManager) const {
  const GameState* s = State();
  // These conditions override all shop content: without a state, a connection or an enabled store
  // the dot is off even if something free is waiting.
  if (!s || !NetworkUtils::HasConnection() || !StoreEnabled()) return false;
  bool free = !s->IsShopDiscordBtnClicked || s->IsCoinPackAdsReady;
  // The game manager is asked last and only if the flags in the state found nothing free, since
  // its answer could not change a result that is already true.
  if (!free && askGameManager)
    if (const GameManager* gm = GameManager::Instance())
      free = gm->CheckShopAdsReady(ShopPopupItemType::COIN_PACK, DateTime::Now());
  // The starter pack, VIP ticket and cat offer light the dot while they are active and not yet
  // marked as showed; seeing them puts out their share of it.
  return free || (s->ActiveStarterPack && !s->isShopStarterPackShowed) ||
         (s->IsVipTicketActived && !s->IsVipTicketShowed) || (s->IsCatOfferActived && !s->IsCatOfferShowed) ||
         s->IsHasAnyIAPShopNotice() || s->IsHasAnyItemPackNotice();
}

void MainMenu::TriggerShopNotificationCheck(float delayTimer) {
  if (shopNotificationCheckRoutine.Valid()) StopRoutine(shopNotificationCheckRoutine);
  // Cleared because the paths below may start no new routine, and the handle must not keep naming
  // a stopped one.
  shopNotificationCheckRoutine = {};
  MenuTabBtnUiHandler* shop = GetTabMenuBtn(MenuTabRoute::Shop);
  if (!shop) return;
  // Offline or with the store disabled the dot goes off and no loop runs, so this has to be called
  // again once the connection is back. A loop already started survives a lost connection, as
  // ShopDotOn tests it on every round.
  if (NetworkUtils::HasConnection() && StoreEnabled())
    shopNotificationCheckRoutine = StartRoutine(C_ShopNotificationCheck(delayTimer));
  else
    SetDot(shop, false);
}

engine::Routine MainMenu::C_ShopNotificationCheck(float delayTimer) {
  // A delay of zero or less makes the first check at once, without a wait.
  if (delayTimer > 0) co_await engine::WaitRealtime{delayTimer};
  for (;;) {
    SetDot(GetTabMenuBtn(MenuTabRoute::Shop), ShopDotOn(true));
    co_await engine::WaitRealtime{SHOP_NOTI_REFRESH_INTERVAL};
  }
}

// A single check between the loop's rounds. It leaves the game manager out, so it can put the dot
// off until the next round if only that manager knew of a free reward.
void MainMenu::ShopNotificationCheck() {
  if (MenuTabBtnUiHandler* shop = GetTabMenuBtn(MenuTabRoute::Shop)) SetDot(shop, ShopDotOn(false));
}

// ---- Home ----------------------------------------------------------------------------------------

void MainMenu::TriggerLevelUpNotification() {
  if (_checkLevelUpNotification.Valid()) StopRoutine(_checkLevelUpNotification);
  _checkLevelUpNotification = StartRoutine(C_LevelUpNotification());
}

engine::Routine MainMenu::C_LevelUpNotification() {
  // The level bar is polled once a second until the routine is stopped; a missing bar counts as
  // not ready.
  for (;;) {
    if (MenuTabBtnUiHandler* home = GetTabMenuBtn(MenuTabRoute::Home)) {
      const HeadMenu* bar = HeadMenu::Instance();
      SetDot(home, bar && bar->IsReadyToLevelUp());
    }
    co_await engine::WaitSeconds{1};
  }
}

// ---- Tournament ----------------------------------------------------------------------------------

void MainMenu::CheckTournamentNotice() {
  GameState* s = State();
  if (!s) return;
  const int progress = BattlePassEvent() ? s->BattlePassEventProgress : s->BattlePassProgress;
  // Progress is compared with the number of passes: with 30 of them, 29 goes on and 30 returns,
  // leaving the dot as it was.
  if (progress >= static_cast<int>(MinigameDatabase::GetAllBattlePasses().size())) return;
  s->CheckTournamentDailyNotice();
  CheckNotificationBattlePass();
}

void MainMenu::CheckNotificationBattlePass() {
  const GameState* s = State();
  if (MenuTabBtnUiHandler* tournament = GetTabMenuBtn(MenuTabRoute::Tournament); tournament && s)
    SetDot(tournament, s->IsFirstDailyTournament);
}

// Writes the same Tournament dot as CheckNotificationBattlePass, so whichever runs last decides
// what is shown. A locked tab is left untouched.
void MainMenu::CheckDotBattlePass() {
  const GameState* s = State();
  MenuTabBtnUiHandler* tournament = GetTabMenuBtn(MenuTabRoute::Tournament);
  if (!s || !tournament || tournament->IsButtonLocked()) return;
  const bool event = BattlePassEvent();
  const int progress = event ? s->BattlePassEventProgress : s->BattlePassProgress;
  const int hp = MainDatabase::GetCharacterHP(s->CurrentCustomer(), s->Progress) + s->GetBonusHPPlayer();
  const float damage = MainDatabase::GetCharacterDamage(s->CurrentCustomer(), s->Progress).y + s->GetBonusDamagePlayer();
  bool on = false;
  // A finished pass has no current row and so no boss to measure against.
  if (const auto row = MinigameDatabase::GetBattlePass(progress))
    if (const auto boss = MinigameDatabase::GetBossBattlePass(row->BossID))
      on = hp >= boss->TargetHP && damage >= boss->TargetDamage.y;
  const auto& claimed = event ? s->VipTicketsEventClaimed : s->VipTicketsClaimed;
  // A purchased ticket lights the dot while fewer than progress - 1 rewards are claimed: at
  // progress 5, three claimed gives 3 < 4 and on, four gives off. The cast keeps the comparison
  // signed; unsigned, progress 0 would turn -1 into a huge number and light the dot.
  if (s->VipTicketPurchased() && static_cast<int>(claimed.size()) < progress - 1) on = true;
  SetDot(tournament, on);
}

// ---- Equipment -----------------------------------------------------------------------------------

void MainMenu::CheckEquipmentNotification() {
  const GameState* s = State();
  MenuTabBtnUiHandler* equipment = GetTabMenuBtn(MenuTabRoute::Equipment);
  if (!s || !equipment) return;
  const EquipmentManager* manager = EquipmentManager::Instance();
  // Coins must exceed the price, so 100 coins against a price of 100 don't count, while a single
  // gym bag is enough. Without the manager only the bag can pay.
  const bool canPay = (manager && s->GetCoin() > manager->CalculatePriceUnlockItem()) || s->GymBagCount >= 1;
  const bool affordable = canPay && !EquipmentDatabase::GetAllEquipmentLockedAvailable().empty();
  // A new item lights the dot whether or not anything can be paid for.
  const bool isNew = std::any_of(s->EquipmentItems.begin(), s->EquipmentItems.end(),
                                 [](const EquipmentItemProperty& item) { return item.IsNewItem; });
  SetDot(equipment, isNew || affordable);
}
