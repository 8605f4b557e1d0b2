#pragma once
// A league promotion: the board's title, the league left and the league reached.
#include <functional>
#include <string>
#include <vector>

#include "core/leader_board_database.h"
#include "engine/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/confirm_popup_menu.h"

class NewLeaguePopupMenu : public ConfirmPopupMenu {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/newLeaguePopup";

  std::vector<engine::Ref<engine::GameObject>> lsTitles;
  engine::Ref<engine::Text> txtCurLeague;
  engine::Ref<engine::Text> txtNextLeague;
  engine::Ref<engine::Image> imgCurLeague;
  engine::Ref<engine::Image> imgNextLeague;

  // Also stores the new league's name in the player's board profile at `titleIndex`. A league past
  // the last one stays at the last.
  void OnSetup(int titleIndex, int leagueIndex, const engine::Sprite* spriteCurLeague,
               const engine::Sprite* spriteNextLeague, int stepIncrease, std::function<void()> back);
  // The league's name with "_" shown as " " ("Silver_II" -> "Silver II").
  static std::string DisplayName(const std::string& leagueName);

  static void RegisterTemplate(engine::Engine& engine);
};
