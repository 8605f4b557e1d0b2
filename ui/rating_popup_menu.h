#pragma once
// The rating prompt: five stars lead to the store's review and end the prompts; fewer stars lead
// to the feedback popup.
#include <functional>
#include <string>
#include <vector>

#include "ui/confirm_popup_menu.h"

namespace engine {
class Engine;
}  // namespace engine

class RatingPopupMenu : public ConfirmPopupMenu {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/ratingPopup";

  std::vector<engine::Ref<engine::GameObject>> oldButtons, newButtons;

  void OnSetup(const std::string& previousFunction, std::function<void()> back);
  void OnBack() override;
  void OnClickFiveStar();
  void OnClickNoFiveStar();
  void ActiveNewButtons(bool isActive);

  static void RegisterTemplate(engine::Engine& engine);
};
