#include "room/head_menu_shop.h"

#include <string>

#include "core/currency.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "ui/menu_manager.h"

namespace {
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

void HeadMenuShop::UpdateMoneyValue(double /*oldValue*/, double newValue, bool /*tween*/, float /*tweenDuration*/) {
  // Nothing is drawn between frames, so a counting tween would only delay the final text.
  if (_shopMoneyValue) _shopMoneyValue->SetText(Currency::KiloFormat(newValue));
  const GameState* state = GameManager::CurrentState();
  if (_shopMoneySecondValue && state)
    _shopMoneySecondValue->SetText(Currency::MPSFormatAdding(state->TotalMoneyPerSecond()));
}

void HeadMenuShop::UpdateCoinValue(int endValue, bool /*tween*/, bool isDoubleCheck, float /*tweenDuration*/,
                                   bool /*isCheckingUpdateEquipment*/) {
  if (isDoubleCheck && endValue == _oldCoinValue) return;
  _oldCoinValue = endValue;
  if (_shopCoinValue) _shopCoinValue->SetText(std::to_string(endValue));
}

void HeadMenuShop::UpdateOffer() {
  const GameState* state = GameManager::CurrentState();
  if (!state) return;
  const auto [active, text] = state->GetMultiplierValue();
  if (_shopMultiplier) _shopMultiplier->SetActive(active);
  if (_shopMultiplierTxt) _shopMultiplierTxt->SetText(text);
}
