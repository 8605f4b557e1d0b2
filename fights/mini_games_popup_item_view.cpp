#include "fights/mini_games_popup_item_view.h"

#include <string>

#include "services/game_analytics_manager.h"
#include "ui/menu_tab_btn_ui_handler.h"

void MiniGamesPopupItemView::UpdateView(const engine::Sprite* trophySprite) {
  if (trophyImage && trophySprite) trophyImage->sprite = *trophySprite;
}

void MiniGamesPopupItemView::ShowNotificationDot(bool isActive) {
  if (notiDot) notiDot->SetActive(isActive);
}

void MiniGamesPopupItemView::SetUnlocked(bool unlocked, std::optional<int> unlockLevel) {
  // An object is switched only when its state differs.
  if (content && content->activeSelf() != unlocked) content->SetActive(unlocked);
  const bool showLock = !unlocked && unlockLevel.has_value();
  if (lockedObj && lockedObj->activeSelf() != showLock) lockedObj->SetActive(showLock);
  // The tab bar's lock hint, in the same words.
  if (showLock && lockedTxt) lockedTxt->SetText(MenuTabBtnUiHandler::kUnlockHintPrefix + std::to_string(*unlockLevel));
}

void MiniGamesPopupItemView::OnPlayBtnClicked() {
  OnBtnPlayClick.Invoke(miniGameType);
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->MinigamePlayTap(miniGameType);
}

void MiniGamesPopupItemView::OnTrophyBtnClicked() {
  OnBtnTrophyClick.Invoke(miniGameType);
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->MinigameCupTap(miniGameType);
}
