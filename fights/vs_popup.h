#pragma once
// The versus screen before a battle-pass fight: the player's fighter against the rung's boss, each
// with name, flag, health and attack. It reveals itself in stages (banner at 1 s, both fighters at
// 3 s, the tap prompt at 4 s); the tap runs the hide action that lets the fight begin. The hub gives
// the two stage actions: the show action when it opens, the hide action on the tap.
#include <functional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/confirm_popup_menu.h"

// One side of the versus screen.
struct BoxerProfile {
  engine::Ref<engine::Image> flag;
  engine::Ref<engine::Text> name, atack, health;
  engine::Image* Flag() const { return flag.Get(); }
  engine::Text* Name() const { return name.Get(); }
  engine::Text* Atack() const { return atack.Get(); }
  engine::Text* Health() const { return health.Get(); }
};

class VSPopup : public ConfirmPopupMenu {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Popup/VsPopup";

  std::vector<engine::Sprite> lsSpriteFlags;
  BoxerProfile player, enemy;
  engine::Ref<engine::GameObject> nextMatch, userProfile, enemyProfile, tapToContinue;

  // Fills both sides for the battle-pass rung `minigameID`; a rung without a row or boss leaves
  // the boss's side empty.
  void OnSetup(int minigameID, std::function<void()> showVSEffect, std::function<void()> hideVSEffect);
  // Tap to continue: the hide action (once a showing), then the popup closes.
  void OnClickConfirm();
  void OnClickChangeName();
  void UpdateName(const std::string& name, const std::string& flag);
  int MinigameID() const { return minigameID_; }

  // A decimal number as plain text: "21", "21.5".
  static std::string DecimalText(float value);
  static void RegisterTemplate(engine::Engine& engine);

 protected:
  void OnEnable() override;

 private:
  engine::Routine Show();
  void ShowFlag(const BoxerProfile& side, const std::string& code);
  int minigameID_ = 0;
  std::function<void()> showVSEffect_, hideVSEffect_;
};
