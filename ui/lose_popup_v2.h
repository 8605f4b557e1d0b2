#pragma once
// The second screen after a lost story fight: home, or on to the tournament tab.
#include "ui/confirm_popup_menu.h"

class LosePopupV2 : public ConfirmPopupMenu {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/LosePopupV2";

  void BackHome();
  void GoTournamentMenu();
  void FireAnalyticsEventPopupClick(const std::string& clickPosition);

  static void RegisterTemplate(engine::Engine& engine);
};
