/*
 * Connects one minigame card to its popup: taps go out as events that carry miniGameType, while
 * medal, dot and visibility are set from outside.
 */
#include "fights/mini_games_popup_item_view.h"

#include "services/game_analytics_manager.h"

void MiniGamesPopupItemView::UpdateView(const engine::Sprite* trophySprite) {
  // A null sprite keeps the medal already shown.
  if (trophyImage && trophySprite) trophyImage->sprite = *trophySprite;
}

void MiniGamesPopupItemView::ShowNotificationDot(bool isActive) {
  if (notiDot) notiDot->SetActive(isActive);
}

void MiniGamesPopupItemView::SetUnlocked(bool unlocked) {
  // An object is switched only when its state differs.
  if (gameObject().activeSelf() != unlocked) gameObject().SetActive(unlocked);
}

void MiniGamesPopupItemView::OnPlayBtnClicked() {
  // Listeners run before the analytics call, and the tap works without an analytics manager.
  OnBtnPlayClick.Invoke(miniGameType);
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->MinigamePlayTap(miniGameType);
}

void MiniGamesPopupItemView::OnTrophyBtnClicked() {
  OnBtnTrophyClick.Invoke(miniGameType);
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->MinigameCupTap(miniGameType);
}
