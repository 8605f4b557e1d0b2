#pragma once
// The dress-up room's top bar: diamonds, room level, experience bar, total diamonds spent, the
// back button and the room's leaderboard button.
#include <functional>
#include <string>

#include "engine/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/popup_menu.h"

class SubmainPopupMenu : public PopupMenu {
 public:
  static constexpr float DEFAULT_BOTTOM_MENU_HEIGHT = 100;

  bool m_autoHide = true;
  engine::Ref<engine::Text> m_coin;
  engine::Ref<engine::Text> m_level;
  engine::Ref<engine::Image> m_exp;
  engine::Ref<engine::RectTransform> bottomMenu;
  engine::Ref<engine::RectTransform> buyMenu;
  engine::Ref<engine::Text> coinSpendTxt;

  // Each time the room opens: the back action, the layout for banners and the next rank score.
  void Set(std::function<void()> back);
  void UpdateValue(const std::string& coin, const std::string& level, float exp, int totalCoinSpend);
  void OnBack() override;
  void OnClickLeaderBoard() { ShowSubmainLeaderBoard(false, false); }
  void ShowSubmainLeaderBoard(bool isAutoShow, bool isCheckLeagueChange);
  void CheckScoreToIncreaseRanking();

 private:
  std::function<void()> onBack;
};
