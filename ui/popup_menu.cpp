/*
 * Guards a popup against early taps: the delay is set on showing and on hiding, runs down each
 * frame, and RunOnceAndHide acts only when it is used up. Closing raises the event before the
 * popup moves off screen.
 */
#include "ui/popup_menu.h"

#include "engine/time.h"
#include "ui/menu_manager.h"

void PopupMenu::OnEnable() {
  _timeRemaining = timePopupDelay;
  if (isIgnoreCalculation) return;
  if (MenuManager* hub = MenuManager::Instance()) {
    auto& registry = hub->PopupMenuDict;
    // An entry already under this name is kept.
    if (!registry.contains(gameObject().name())) registry.emplace(gameObject().name(), engine::Ref<engine::GameObject>(&gameObject()));
  }
}

void PopupMenu::Update() { _timeRemaining -= engine::Time::deltaTime(); }

void PopupMenu::OnDisable() { _timeRemaining = timePopupDelay; }

void PopupMenu::OnBack() {
  OnPopupClose.Invoke();
  MoveOffscreen(nullptr);
}

void PopupMenu::RunOnceAndHide(std::function<void()>& action, bool hide) {
  if (_timeRemaining > 0) return;
  if (action) {
    // Emptied before the call, so an action that stores a new one in the same slot does not lose
    // it.
    auto taken = std::move(action);
    action = nullptr;
    taken();
  }
  if (hide) MoveOffscreen(nullptr);
}
