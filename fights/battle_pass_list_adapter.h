#pragma once
// The battle-pass ladder's recycling list: it keeps only the cells in view, all of one height,
// and sets a cell up again whenever it shows another row there.
#include <memory>
#include <string>
#include <vector>

#include "core/minigame_database.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "fights/battle_pass_item.h"

class BattlePassListAdapter : public engine::Component {
 public:
  std::vector<std::shared_ptr<BattlePassDataSet>> rows;
  engine::Ref<engine::GameObject> content;  // the cells' parent
  std::string cellTemplate = "Prefabs/BattlePass/BattlePassItem";  // the cell's resource template
  float cellHeight = 200;
  float viewportHeight = 1000;

  // Reloads the view from its first row.
  void LoadData();
  void ClearData() { rows.clear(); }
  // Shows the view from that data index at once.
  void JumpToSpecificIndex(int index);

  int GetNumberOfCells() const { return static_cast<int>(rows.size()); }
  float GetCellViewSize(int) const { return cellHeight; }
  int FirstIndex() const { return first_; }
  const std::vector<engine::Ref<BattlePassItem>>& Cells() const { return cells_; }

 private:
  int CellsInView() const;
  BattlePassItem* CellAt(int slot);
  void Refresh();

  int first_ = 0;
  std::vector<engine::Ref<BattlePassItem>> cells_;
};
