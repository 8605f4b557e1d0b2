#pragma once
// A first-run menu with a nickname field and a play button; it shows only where the scene data
// places it, with its listeners bound there.
#include <functional>
#include <string>

#include "engine/animator.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/ui/input_field.h"
#include "ui/menu.h"

class WelcomeMenu : public Menu {
 public:
  using OnAcceptEvent = engine::Event<std::string>;

  engine::Ref<engine::InputField> m_nickName;
  OnAcceptEvent onAccept;

  // Replaces every listener of onAccept with `accept`.
  void Set(std::function<void(std::string)> accept);
  // An empty name does nothing; any other (spaces too) is accepted and the menu moves offscreen.
  void PlayClicked();

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::Animator> animator;
};
