/*
 * Asks the player for a star rating and routes the answer: the fifth star clears isShowRating and
 * asks for the store review, any other star opens the feedback popup, and both then move this
 * popup offscreen. Each manager is looked up at the moment of use and its step is skipped when
 * there is none, so the popup still closes without them.
 */
#include "ui/rating_popup_menu.h"

#include "core/game_manager.h"
#include "core/game_state.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "services/game_analytics_manager.h"
#include "services/game_review_manager.h"
#include "ui/menu_manager.h"

void RatingPopupMenu::OnSetup(const std::string& previousFunction, std::function<void()> back) {
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->RatingShow(previousFunction);
  if (GameReviewManager* review = GameReviewManager::Instance()) review->SetReviewCountdown();
  ConfirmPopupMenu::Set(nullptr, std::move(back));
}

void RatingPopupMenu::OnBack() {
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->RatingClose();
  ConfirmPopupMenu::OnBack();
}

void RatingPopupMenu::OnClickFiveStar() {
  GameManager* gm = GameManager::Instance();
  // Cleared only on this path: fewer stars or a plain close leave the flag as it was.
  if (gm && gm->GameState) gm->GameState->isShowRating = false;
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->Rating5Star();
  if (GameReviewManager* review = GameReviewManager::Instance()) review->ShowReview();
  MoveOffscreen();
}

void RatingPopupMenu::OnClickNoFiveStar() {
  if (MenuManager* hub = MenuManager::Instance()) hub->DisplayFeedback(nullptr);
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->RatingNo5Star();
  MoveOffscreen();
}

// The two groups get opposite states: true shows newButtons and hides oldButtons, false does the
// reverse.
void RatingPopupMenu::ActiveNewButtons(bool isActive) {
  for (auto& go : newButtons)
    if (go) go->SetActive(isActive);
  for (auto& go : oldButtons)
    if (go) go->SetActive(!isActive);
}

void RatingPopupMenu::RegisterTemplate(engine::Engine& engine) {
  engine.resources().RegisterTemplate(kTemplatePath, [](engine::GameObject& root) {
    using engine::GameObject;
    engine::RectOf(root).Stretch();
    auto* popup = root.AddComponent<RatingPopupMenu>();
    engine::Ref<RatingPopupMenu> ref(popup);
    GameObject::Create("Title", &root)->AddComponent<engine::Text>()->SetText("Do you enjoy the game?");
    GameObject* stars = GameObject::Create("Stars", &root);
    for (int i = 1; i <= 5; ++i) {
      auto* star = GameObject::Create("Star" + std::to_string(i), stars)->AddComponent<engine::Button>();
      // `five` is computed when the handler is made: i = 5 stores true, i = 1 to 4 store false, so
      // a later click does not depend on the loop variable.
      star->onClick.Add([ref, five = i == 5] {
        if (!ref) return;
        five ? ref->OnClickFiveStar() : ref->OnClickNoFiveStar();
      });
    }
    popup->oldButtons.push_back(stars);
    auto* close = GameObject::Create("CloseRating", &root)->AddComponent<engine::Button>();
    close->onClick.Add([ref] {
      if (ref) ref->OnBack();
    });
  });
}
