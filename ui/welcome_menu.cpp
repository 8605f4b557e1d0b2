/*
 * Hands the typed nickname to the accept listeners, then dismisses the menu; the animator follows
 * the on-screen keyboard every frame.
 */
#include "ui/welcome_menu.h"

#include "engine/engine.h"

void WelcomeMenu::Set(std::function<void(std::string)> accept) {
  // Clearing comes first, so an empty accept leaves no listeners at all.
  onAccept.Clear();
  if (accept) onAccept.Add(std::move(accept));
}

void WelcomeMenu::PlayClicked() {
  const std::string name = m_nickName ? m_nickName->text() : std::string();
  if (name.empty()) return;
  onAccept.Invoke(name);
  MoveOffscreen(nullptr);
}

void WelcomeMenu::Start() { animator = GetComponent<engine::Animator>(); }

void WelcomeMenu::LateUpdate() {
  if (animator) animator->SetBool("isInput", engine::Engine::Current().platform().input.keyboardVisible);
}
