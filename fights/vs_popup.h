#pragma once
// The versus screen before a battle-pass fight. It keeps the two stage actions the hub gives it:
// the show action when it opens, the hide action when the player taps to continue. Both sides'
// profiles come with the versus screens.
#include <functional>

#include "ui/confirm_popup_menu.h"

class VSPopup : public ConfirmPopupMenu {
 public:
  void OnSetup(int minigameID, std::function<void()> showVSEffect, std::function<void()> hideVSEffect);
  // Tap to continue: the hide action, then the popup closes.
  void OnClickConfirm();
  int MinigameID() const { return minigameID_; }

 protected:
  void OnEnable() override;

 private:
  int minigameID_ = 0;
  std::function<void()> showVSEffect_, hideVSEffect_;
};
