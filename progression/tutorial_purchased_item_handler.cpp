/*
 * Lets the dress-up tutorial judge a picker tile. The tile's index is read from its object name,
 * then the picker is asked for status and price, and the answer decides whether a tap ends the
 * step.
 */
#include "progression/tutorial_purchased_item_handler.h"

#include <charconv>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "engine/log.h"
#include "progression/game_tutorial_manager.h"
#include "progression/submain_optional_popup_menu.h"

int TutorialPurchasedItemHandler::Index() const {
  const std::string& name = gameObject().name();
  int index = -1;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
  // The whole name must be a number: "7" gives 7, while "7a" and an empty name give -1. A name
  // such as "-5" parses, so callers test for negative values.
  return ec == std::errc{} && end == name.data() + name.size() ? index : -1;
}

bool TutorialPurchasedItemHandler::CheckToSkipIfNeeded() const {
  const GameState* state = GameManager::CurrentState();
  const GameTutorialManager* tutorial = GameTutorialManager::Instance();
  if (!state || state->IsAllNewTutorialFinish() || !tutorial || !tutorial->IsPlayingTutorial(NewTutorialName::SubmainTutorial))
    return false;
  const int index = Index();
  return index >= 0 && purchaseMenu && purchaseMenu->IsItemCurrentlyInUse(index);
}

bool TutorialPurchasedItemHandler::IsPurchaseOutOfReach() const {
  const int index = Index();
  const GameState* state = GameManager::CurrentState();
  // TileStatus uses at(), which throws past the end, so the index is checked against the tiles
  // first.
  if (index < 0 || !purchaseMenu || !state || static_cast<std::size_t>(index) >= purchaseMenu->m_options.size()) return false;
  return purchaseMenu->TileStatus(index) == SubmainOptionalPopupMenu::Status::Buy &&
         state->GetCoin() < purchaseMenu->TilePrice(index);
}

bool TutorialPurchasedItemHandler::IsStepDone() const {
  // An item in use ends the step before diamonds matter, and without the log line.
  if (CheckToSkipIfNeeded()) return true;
  if (!IsPurchaseOutOfReach()) return false;
  engine::Log::Info("[Tutorial] The pointed item costs more diamonds than the player has; the tutorial goes on without it");
  return true;
}
