/*
 * Shows a window of rows with a small set of reused cells. LoadData and JumpToSpecificIndex set
 * first_, the data index of the top cell, and Refresh then sets up, places and shows the cells
 * from there. Cells are created when a slot first needs one and are hidden, not destroyed, when
 * rows run short.
 */
#include "fights/battle_pass_list_adapter.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"

int BattlePassListAdapter::CellsInView() const {
  if (cellHeight <= 0) return 1;
  return std::max(1, static_cast<int>(std::ceil(viewportHeight / cellHeight)));
}

void BattlePassListAdapter::LoadData() {
  first_ = 0;
  Refresh();
}

void BattlePassListAdapter::JumpToSpecificIndex(int index) {
  // The last start that still fills the view: 20 rows with 5 in view give 15, so index 18 shows
  // rows 15 to 19.
  const int last = std::max(0, GetNumberOfCells() - CellsInView());
  first_ = std::clamp(index, 0, last);
  Refresh();
}

BattlePassItem* BattlePassListAdapter::CellAt(int slot) {
  while (static_cast<int>(cells_.size()) <= slot) {
    engine::GameObject* parent = content ? content.Get() : &gameObject();
    engine::GameObject* copy = engine::Engine::Current().resources().Instantiate(cellTemplate, parent);
    BattlePassItem* cell = copy ? copy->GetComponent<BattlePassItem>() : nullptr;
    if (!cell) return nullptr;
    cells_.emplace_back(cell);
  }
  return cells_[static_cast<std::size_t>(slot)].Get();
}

void BattlePassListAdapter::Refresh() {
  const int shown = std::min(CellsInView(), GetNumberOfCells() - first_);
  // Runs past the shown rows to reach cells left from a fuller view.
  for (int slot = 0; slot < std::max(shown, static_cast<int>(cells_.size())); ++slot) {
    if (slot >= shown) {
      if (BattlePassItem* cell = cells_[static_cast<std::size_t>(slot)].Get()) cell->gameObject().SetActive(false);
      continue;
    }
    BattlePassItem* cell = CellAt(slot);
    const auto& row = rows[static_cast<std::size_t>(first_ + slot)];
    if (!cell || !row) continue;
    cell->gameObject().SetActive(true);
    if (auto* rect = cell->gameObject().GetComponent<engine::RectTransform>())
      rect->SetAnchoredPosition({0, -cellHeight * static_cast<float>(slot)});
    cell->OnSetup(*row);
  }
}
