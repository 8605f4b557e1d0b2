/*
 * Runs the sale popup: Set decides which cells show and prepares their packs, Update refreshes the
 * shared countdown, and OnBack runs the caller's close action before hiding the popup.
 */
#include "shop/progression_pack_combo.h"

#include "ui/main_menu.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}
}  // namespace

void ProgressionPackCombo::Set(IAPImpressionSource source, IAPImpressionPosition position, std::function<void()> back) {
  P_IAPImpressionSource = source;
  P_IAPImpressionPosition = position;
  const auto first = [this](IAPItem item) -> ProgressionPackComboItem* {
    for (auto& cell : progressionPackPopups)
      if (cell.iapItem == item) return &cell;
    return nullptr;
  };
  const auto fill = [&](ProgressionPackComboItem* cell, bool available) {
    if (!cell) return;
    Show(cell->GO, available);
    // An unavailable pack stops here, so no impression is reported for an offer the player cannot
    // see.
    if (!available || !cell->progressionPackPopup) return;
    cell->progressionPackPopup->SetImpressionParams(source, position);
    cell->progressionPackPopup->Set(cell->iapItem);
  };
  fill(first(IAPItem::IAP_EPIC_PACK_SALE), MainMenu::IsEpicPackAvailable());
  fill(first(IAPItem::IAP_LEGENDARY_PACK_SALE), MainMenu::IsLegendaryPackAvailable());
  onBack = std::move(back);
}

// Only hides cells; a pack that becomes available again reappears at the next Set.
void ProgressionPackCombo::HideUnavailablePacks() {
  for (auto& cell : progressionPackPopups)
    if (!MainMenu::IsProgressionPackAvailable(cell.iapItem)) Show(cell.GO, false);
}

void ProgressionPackCombo::Update() {
  PopupMenu::Update();
  MainMenu::UpdateTimeCountdownProgressionPacksSale(countdownTimeTxt.Get());
}

void ProgressionPackCombo::OnBack() {
  if (auto back = std::move(onBack)) {
    // A moved-from std::function has no guaranteed content, so it is emptied explicitly. Doing
    // this before the call keeps a nested OnBack from running the action twice and preserves a new
    // action set by it.
    onBack = nullptr;
    back();
  }
  OnPopupClose.Invoke();
  MoveOffscreen(nullptr);
}
