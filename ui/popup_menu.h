#pragma once
// The base of every popup: an input guard after each showing, registration in the popup hub's
// registry under the object's name, and a close event the hub listens to.
#include "engine/event.h"
#include "ui/menu.h"

class PopupMenu : public Menu {
 public:
  // Set on the template: the popup never enters the hub's registry of open popups.
  bool isIgnoreCalculation = false;
  // Seconds of the input guard after each showing.
  float timePopupDelay = 0.7f;
  // Raised when the popup is asked to close.
  engine::Event<> OnPopupClose;

  void OnBack() override;
  // Lists to release; empty here.
  virtual void Clear() {}

  float TimeDelay() const { return timePopupDelay; }
  void ResetTime() { _timeRemaining = timePopupDelay; }
  float TimeRemaining() const { return _timeRemaining; }

 protected:
  // Once the input guard allows: takes the action (so it runs once), runs it, and moves the popup
  // off screen when `hide`. Nothing while the guard holds.
  void RunOnceAndHide(std::function<void()>& action, bool hide);
  void Update() override;
  void OnEnable() override;
  // Restarts the guard; a popup is never destroyed by autokill.
  void OnDisable() override;

  float _timeRemaining = 0;
};
