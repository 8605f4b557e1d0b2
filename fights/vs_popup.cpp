#include "fights/vs_popup.h"

void VSPopup::OnSetup(int minigameID, std::function<void()> showVSEffect, std::function<void()> hideVSEffect) {
  minigameID_ = minigameID;
  showVSEffect_ = std::move(showVSEffect);
  hideVSEffect_ = std::move(hideVSEffect);
  if (gameObject().activeInHierarchy() && showVSEffect_) showVSEffect_();
}

void VSPopup::OnEnable() {
  ConfirmPopupMenu::OnEnable();
  if (showVSEffect_) showVSEffect_();
}

void VSPopup::OnClickConfirm() {
  // One hide per showing: the stage is given back once.
  if (auto hide = std::move(hideVSEffect_)) {
    hideVSEffect_ = nullptr;
    hide();
  }
  MoveOffscreen();
}
