/*
 * Decides whether the offline-earnings icon is shown and passes clicks on to the room. Enabling
 * the object starts a routine that polls once per frame until the game state is ready, then runs
 * CheckActiveCatOEIcon, which switches the icon and reports its appearance. The room and the
 * analytics are looked up at each use and may be absent.
 */
#include "room/cat_hud.h"

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include <fmt/format.h>

#include "core/currency.h"
#include "core/game_state.h"
#include "core/timer.h"
#include "room/game_offline_earning_manager.h"
#include "room/game_room_manager.h"
#include "services/game_analytics_manager.h"

void CatHUD::OnEnable() {
  // Enabling again replaces the routine of the last time, so two checks never wait side by side.
  StopRoutine(check_);
  check_ = StartRoutine(C_CheckOfflineEarningIcon());
}

engine::Routine CatHUD::C_CheckOfflineEarningIcon() {
  // Waits until start-up has loaded the state and income exists, and no level-up runs.
  for (;;) {
    const GameManager* gm = GameManager::Instance();
    const GameRoomManager* room = GameRoomManager::Instance();
    // The order of the tests matters: GameState is read only after the manager is known to exist.
    // Without a room there is no level-up to wait for.
    if (gm && gm->LoadingStartGameFinished && gm->GameState && gm->GameState->IsTotalMoneyPerSecondAvailable() &&
        !(room && room->IsLevelUpInProgress()))
      break;
    co_await engine::NextFrame{};
  }
  co_await engine::WaitSeconds{0.25};
  CheckActiveCatOEIcon();
}

void CatHUD::CheckActiveCatOEIcon() {
  GameOfflineEarningManager* offline = GameOfflineEarningManager::Instance();
  const GameManager* gm = GameManager::Instance();
  const GameAdsManager* ads = GameAdsManager::Instance();
  // The level comes from the ads manager, with 2 as the stand-by: progress 1 hides the icon and
  // progress 2 allows it.
  const int levelEnableCat = ads ? ads->levelEnableCat : 2;
  const bool show = offline && gm && gm->GameState && offline->IsHasOfflineEarningRewardCanReceive() &&
                    gm->GameState->Progress >= levelEnableCat;
  ForceSetActiveOEIcon(show);
  if (show)
    Timer::DelayedCall(0.75f, [] {
      // Passing this as the last argument ties the delayed report to this object.
      if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->EventIconShow("offline_earning");
    }, this);
}

void CatHUD::ForceSetActiveOEIcon(bool active) {
  if (offlineEarningIcon) offlineEarningIcon->gameObject().SetActive(active);
}

void CatHUD::OnOfflineEarningIconClicked() {
  if (GameRoomManager* room = GameRoomManager::Instance()) room->ShowOfflineEarning();
}

void CatHUD::CatIconBtnClicked() {
  // The icon goes off before the offer opens. OnOfflineEarningIconClicked opens the same offer but
  // leaves the icon on and reports nothing.
  ForceSetActiveOEIcon(false);
  if (GameRoomManager* room = GameRoomManager::Instance()) room->ShowOfflineEarning();
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->EventIconClick("offline_earning", MenuTabRoute::Home);
}

void CatHUD::ShowOERewardDebug() {
  const GameManager* gm = GameManager::Instance();
  const GameState* state = gm ? gm->GameState : nullptr;
  if (offlineTotalTimeTxt) {
    offlineTotalTimeTxt->gameObject().SetActive(true);
    // Without a state both texts show zero amounts; 12.5 seconds reads "12.50s".
    offlineTotalTimeTxt->SetText(fmt::format("{:.2f}s", state ? state->OfflineEarningTimeCanClaim : 0.0));
  }
  if (offlineTotalRewardTxt) {
    offlineTotalRewardTxt->gameObject().SetActive(true);
    offlineTotalRewardTxt->SetText(Currency::KiloFormat(state ? state->OfflineEarningMoneyCanClaim : 0.0));
  }
}

void CatHUD::DisableOERewardDebug() {
  if (offlineTotalTimeTxt) offlineTotalTimeTxt->gameObject().SetActive(false);
  if (offlineTotalRewardTxt) offlineTotalRewardTxt->gameObject().SetActive(false);
}
