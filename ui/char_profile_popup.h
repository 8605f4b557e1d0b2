#pragma once
// The profile: the fighter's name, level and stats, the community links and a settings tab. Its
// edit button opens the name editor; a confirmed name and flag go into the player state and the
// player's leaderboard entries, and are saved.
#include <string>
#include <vector>

#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/popup_menu.h"
#include "ui/setting_menu.h"

namespace engine {
class Engine;
}  // namespace engine

class CharProfilePopup : public PopupMenu {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/MainCharProfilePopup";

  engine::Ref<engine::Text> userNameTxt, userLevelTxt;
  engine::Ref<engine::Button> editNameBtn;
  std::vector<engine::Sprite> spriteFlags;
  engine::Ref<engine::GameObject> infoTabObj, settingTabObj;
  // The settings tab's content.
  engine::Ref<SettingMenu> settingMenu;
  engine::Ref<engine::Button> infoBtn, settingBtn;
  engine::Ref<engine::Text> mainCharIncomePerSecondTxt, mainCharDMGTxt, mainCharHPTxt;
  engine::Ref<engine::Text> submainDMGPlusTxt, submainHPPlusTxt;
  engine::Ref<engine::GameObject> dotAlertEditName;
  // The saved flag.
  engine::Ref<engine::Image> imgFlag;
  engine::Ref<engine::Button> discordButton, fbButton, twitterButton;

  void Set();
  // The community buttons from "config_community"; a missing, empty or broken document hides them.
  void RemoteConfigUpdate();
  void SelectTab(int tabIndex);
  void ChangeName();
  // The flag whose sprite name ends in the code (case-insensitive); nullptr when none does.
  const engine::Sprite* FlagOf(const std::string& code) const;
  // The flag shown for a saved code: its own, else the first; nullptr without flags.
  const engine::Sprite* ShownFlagOf(const std::string& code) const;
  void ShowFlag(const std::string& code);
  static void SocialButton(const std::string& androidUrl, const std::string& iosUrl);

  static void RegisterTemplate(engine::Engine& engine);

 private:
  bool editBound_ = false;
};
