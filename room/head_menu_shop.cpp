/*
 * Shows the player's money, income, coins and multiplier in the shop bar by polling the game
 * state. OnEnable and Update both go through UpdateCurrency, which the MenuManager's flag can hold
 * back, while the multiplier is refreshed whatever the flag says. Without a game state,
 * UpdateCurrency and UpdateOffer leave the bar as it is.
 */
#include "room/head_menu_shop.h"

#include <string>

#include "core/currency.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "ui/menu_manager.h"

namespace {
// With no MenuManager the bar counts as not frozen.
bool TopUiFrozen() {
  const MenuManager* hub = MenuManager::Instance();
  return hub && hub->IsPreventUpdateTopUI;
}
}  // namespace

void HeadMenuShop::OnEnable() {
  if (!TopUiFrozen()) UpdateCurrency();
}

void HeadMenuShop::Update() {
  if (!TopUiFrozen()) UpdateCurrency();
  UpdateOffer();
}

void HeadMenuShop::UpdateCurrency() {
  const GameState* state = GameManager::CurrentState();
  if (!state) return;
  UpdateMoneyValue(state->GetMoney(), state->GetMoney(), false, 0.5f);
  UpdateCoinValue(state->GetCoin(), false, true, 0.5f, true);
}

void HeadMenuShop::UpdateMoneyValue(double oldValue, double newValue, bool tween, float tweenDuration) {
  // The lambda holds newValue by reference, so it must not be called after this method returns.
  moneyCount_.ShowMoney(_shopMoneyValue.Get(), oldValue, newValue, tween, tweenDuration, [&] {
    moneyText_.Show(_shopMoneyValue.Get(), newValue, [](double v) { return Currency::KiloFormat(v); });
  });
  const GameState* state = GameManager::CurrentState();
  if (_shopMoneySecondValue && state)
    incomeText_.Show(_shopMoneySecondValue.Get(), state->TotalMoneyPerSecond(), [](double v) { return Currency::MPSFormatAdding(v); });
}

void HeadMenuShop::UpdateCoinValue(int endValue, bool tween, bool isDoubleCheck, float tweenDuration,
                                   bool /*isCheckingUpdateEquipment*/) {
  // With the check on, 50 after 50 stops here and 50 after 40 goes on. The stored value starts at
  // -1, so a first amount of 0 is still shown.
  if (isDoubleCheck && endValue == _oldCoinValue) return;
  _oldCoinValue = endValue;
  coinCount_.ShowWhole(_shopCoinValue.Get(), endValue, tween, tweenDuration);
}

void HeadMenuShop::UpdateOffer() {
  const GameState* state = GameManager::CurrentState();
  if (!state) return;
  const GameState::Multiplier multiplier = state->GetMultiplier();
  if (_shopMultiplier) _shopMultiplier->SetActive(multiplier.Shown());
  multiplierText_.Show(_shopMultiplierTxt.Get(), multiplier, &GameState::MultiplierText);
}
