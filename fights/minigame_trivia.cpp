/*
 * Counts right answers in a row and writes a longer run into the player state at once. Enabling
 * the scene clears the run and shows the stored best; the next increase or reset switches the
 * label to the running count. A reset leaves the best and the new-best flag alone.
 */
#include "fights/minigame_trivia.h"

#include <string>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "fights/trivia_manager.h"

namespace {
int Best() {
  const GameState* state = GameManager::CurrentState();
  return state ? state->triviaBestScore : 0;
}
}  // namespace

void _MinigameTrivia::OnEnable() {
  isNewStreakScore = false;
  currentStreakScore = 0;
  if (triviaStreakCountTxt) triviaStreakCountTxt->SetText(std::to_string(Best()));
  if (TriviaManager* manager = TriviaManager::Instance()) manager->ShowTriviaPopMenu();
}

void _MinigameTrivia::IncreaseCurrentStreakScore() {
  ++currentStreakScore;
  // Only a strictly longer streak counts: with a best of 5, the fifth answer changes nothing and
  // the sixth stores 6.
  if (GameState* state = GameManager::CurrentState(); state && currentStreakScore > state->triviaBestScore) {
    state->triviaBestScore = currentStreakScore;
    isNewStreakScore = true;
  }
  UpdateCurrentStreakUI();
}

void _MinigameTrivia::ResetCurrentStreakScore() {
  currentStreakScore = 0;
  UpdateCurrentStreakUI();
}

void _MinigameTrivia::UpdateCurrentStreakUI() {
  if (triviaStreakCountTxt) triviaStreakCountTxt->SetText(std::to_string(currentStreakScore));
}

void _MinigameTrivia::TriviaLeaderBoardClicked() {
  if (TriviaManager* manager = TriviaManager::Instance()) manager->ShowTriviaLeaderBoard(false, [] {});
}
