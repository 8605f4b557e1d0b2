/*
 * Turns each card's state and clicks into what the popup needs: it decides whether a minigame is
 * unlocked, picks the medal for the player's league, and forwards card clicks as the view's own
 * events. InitView supplies the model, which GetTrophySprite asks for the league, so it has to run
 * before a refresh can show medals. OnEnable then refreshes the cards each time the view is
 * enabled. Start subscribes to the cards and OnDestroy undoes exactly those subscriptions.
 */
#include "fights/mini_games_popup_view.h"

#include "core/game_manager.h"
#include "core/game_state.h"
#include "fights/mini_games_popup_model.h"
#include "fights/minigames_menu.h"
#include "fights/trivia_manager.h"
#include "progression/game_tutorial_manager.h"

namespace {

// These strings are the keys looked up in the minigames menu, so they must match its names letter
// for letter.
const char* ListName(MiniGamesItemType type) {
  switch (type) {
    case MiniGamesItemType::Hammer: return "HammerMachine";
    case MiniGamesItemType::Punch: return "PunchMachine";
    case MiniGamesItemType::Trivia: return "Trivia";
    case MiniGamesItemType::Submain: return "Submain";
  }
  return "";
}

// Without a menu instance nothing counts as listed.
bool Listed(const std::string& name) {
  const MinigamesMenu* menu = MinigamesMenu::Instance();
  return menu && menu->MinigameSupported(name);
}

}  // namespace

void MiniGamesPopupView::InitView(MiniGamesPopupModel* m) { model = m; }

void MiniGamesPopupView::ToggleView(bool isEnable) { gameObject().SetActive(isEnable); }

void MiniGamesPopupView::ScrollToEnd() {
  if (scrollView) scrollView->SetVerticalNormalizedPosition(0);
}

void MiniGamesPopupView::SetMiniGamesNotification(int index, bool isActive) {
  // An index outside the card list is ignored, so a popup with fewer cards needs no special case.
  if (index < 0 || index >= static_cast<int>(itemViews.size())) return;
  if (MiniGamesPopupItemView* card = itemViews[static_cast<std::size_t>(index)].Get()) card->ShowNotificationDot(isActive);
}

bool MiniGamesPopupView::IsUnlockMinigameHammerPunch(const std::string& minigameName) const {
  const GameState* state = GameManager::CurrentState();
  // Either condition is enough: a listed minigame is open even before the tutorial is finished.
  return Listed(minigameName) || (state && state->IsTutorialFinished(NewTutorialName::MinigameTutorial));
}

bool MiniGamesPopupView::IsUnlocked(MiniGamesItemType type) const {
  const std::string name = ListName(type);
  switch (type) {
    case MiniGamesItemType::Hammer:
    case MiniGamesItemType::Punch: return IsUnlockMinigameHammerPunch(name);
    case MiniGamesItemType::Trivia: {
      const TriviaManager* trivia = TriviaManager::Instance();
      // Unlike hammer and punch, trivia has no tutorial fallback; it must be both enabled and
      // listed.
      return trivia && trivia->Enable() && Listed(name);
    }
    case MiniGamesItemType::Submain: {
      const GameState* state = GameManager::CurrentState();
      const GameTutorialManager* tutorial = GameTutorialManager::Instance();
      // The level comes from the tutorial manager when there is one, otherwise 11 applies.
      // Reaching the level exactly already unlocks the card.
      return state && state->Progress >= (tutorial ? tutorial->SubmainTutorialLevel : 11);
    }
  }
  return false;
}

void MiniGamesPopupView::UpdateItemsView() {
  for (const auto& ref : itemViews) {
    MiniGamesPopupItemView* card = ref.Get();
    if (!card) continue;
    card->SetUnlocked(IsUnlocked(card->MiniGameType()));
    card->UpdateView(GetTrophySprite(card->MiniGameType()));
  }
}

const engine::Sprite* MiniGamesPopupView::GetTrophySprite(MiniGamesItemType type) const {
  const MiniGamesPopupModel* m = model.Get();
  if (!m) return nullptr;
  const int league = m->GetRanking(type);
  // A league without a medal, such as 15 for an unknown league name when there are 15 or fewer
  // sprites, gives null. The pointer returned below points into trophySprites and is valid only
  // until that vector changes.
  if (league < 0 || league >= static_cast<int>(trophySprites.size())) return nullptr;
  return &trophySprites[static_cast<std::size_t>(league)];
}

MiniGamesPopupItemView* MiniGamesPopupView::Card(MiniGamesItemType type) const {
  for (const auto& ref : itemViews)
    if (ref && ref->MiniGameType() == type) return ref.Get();
  return nullptr;
}

void MiniGamesPopupView::Start() {
  engine::Ref<MiniGamesPopupView> self(this);
  for (const auto& ref : itemViews) {
    MiniGamesPopupItemView* card = ref.Get();
    if (!card) continue;
    // The card reference is stored with both listener ids, because the ids can only be removed
    // from the card that issued them.
    Subscription s{ref};
    s.play = card->OnBtnPlayClick.Add([self](MiniGamesItemType type) {
      if (self) self->OnPlayButtonClicked(type);
    });
    s.trophy = card->OnBtnTrophyClick.Add([self](MiniGamesItemType type) {
      if (self) self->OnTrophyButtonClicked(type);
    });
    subscriptions_.push_back(s);
  }
}

void MiniGamesPopupView::OnEnable() {
  // Enabling may come before InitView; the refresh is then skipped.
  if (model) UpdateItemsView();
}

void MiniGamesPopupView::OnDestroy() {
  for (const Subscription& s : subscriptions_) {
    if (MiniGamesPopupItemView* card = s.card.Get()) {
      card->OnBtnPlayClick.Remove(s.play);
      card->OnBtnTrophyClick.Remove(s.trophy);
    }
  }
  subscriptions_.clear();
}
