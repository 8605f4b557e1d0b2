#pragma once
// The daily reward calendar popup ("DailyRewardPopup"): one cell per day, filled once per popup
// and given its states each time it opens.
#include <functional>
#include <vector>

#include "progression/daily_reward_item.h"
#include "ui/popup_menu.h"

namespace engine {
class Engine;
}  // namespace engine

class DailyRewardPopup : public PopupMenu {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/DailyRewardPopup";
  static constexpr int kCellCount = 7;
  static void RegisterTemplate(engine::Engine& engine);

  // The cells, one per day in order.
  std::vector<engine::Ref<DailyRewardItem>> rewardItems;

  // Fills the cells once, gives every cell its state and keeps the close action.
  void Set(std::function<void()> onBack);
  void MoveOnscreen(bool autokill = false) override;
  void OnBack() override;
  // Every cell's state for the calendar's day; only past days when `pastOnly`.
  void RefreshStatuses(bool pastOnly);

 private:
  bool filled_ = false;
  std::function<void()> onBack_;
};
