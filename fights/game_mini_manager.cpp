#include "fights/game_mini_manager.h"

#include "ads/game_ads_manager.h"
#include "core/save_manager.h"
#include "core/timer.h"
#include "engine/log.h"
#include "room/exercise.h"
#include "room/game_room_manager.h"
#include "room/head_menu.h"
#include "ui/menu_manager.h"
#include "ui/visible_group_type.h"

void GameMiniManager::Show(int minigameID, float /*speed*/, int level, int /*coin*/, engine::GameObject* /*character*/,
                           engine::GameObject* /*minigame3D*/, engine::GameObject* /*minigame2D*/, FightFinish finish) {
  ++fightsShown;
  lastFightId = minigameID;
  if (SaveManager* save = SaveManager::InstanceOrNull()) save->SaveGame();
  engine::Log::Info("[GameMiniManager] Fight {} at level {} (no fight is played yet)", minigameID, level);
  if (holdFight) return;
  const bool win = simulatedFightWin;
  Timer::AtEndOfFrame([win, level, finish] {
    // From level 2 on a lost fight ends in the lose popups, not in `finish`.
    if (finish && (win || level < 2)) finish(win, false, 0);
    if (GameRoomManager* room = GameRoomManager::Instance()) room->UpdateExercise(Exercise::Training);
  }, this, /*forceEvenIfObjectIsInactive=*/true);
}

void GameMiniManager::ResetMinigameBoss(bool isNeedToManualSetMaxProgress) {
  if (MenuManager* hub = MenuManager::Instance()) hub->DisplayGroup(VISIBLE_GROUP_TYPE::minigames, true, true);
  if (GameRoomManager* room = GameRoomManager::Instance()) {
    room->UpdateExercise(Exercise::Training);
    room->OnLevelUpFightAbandoned();
  }
  if (GameAdsManager* ads = GameAdsManager::Instance()) ads->CheckShowBannerAds();
  if (isNeedToManualSetMaxProgress)
    if (HeadMenu* bar = HeadMenu::Instance()) bar->UpdateProgress(1);
}
