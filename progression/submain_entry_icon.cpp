/*
 * Compares the player's progress with the unlock level on each update and toggles the button only
 * when its visibility has to change; without a game state it is hidden.
 */
#include "progression/submain_entry_icon.h"

#include "core/game_manager.h"
#include "core/game_state.h"
#include "progression/game_tutorial_manager.h"

int SubmainEntryIcon::UnlockLevel() {
  const GameTutorialManager* tutorial = GameTutorialManager::Instance();
  return tutorial ? tutorial->SubmainTutorialLevel : 11;
}

void SubmainEntryIcon::Update() {
  const GameState* state = GameManager::CurrentState();
  const bool shown = state && state->Progress >= UnlockLevel();
  if (button && button->activeSelf() != shown) button->SetActive(shown);
}
