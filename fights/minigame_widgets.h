#pragma once
// Small builders for the minigame screens' scene data: an object, a label, a button whose press
// runs an action on a component while that component exists.
#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/ui.h"

namespace minigame_widgets {

inline engine::GameObject* Child(engine::GameObject& parent, const std::string& name, bool active = true) {
  engine::GameObject* go = engine::GameObject::Create(name, &parent, active);
  engine::RectOf(*go);
  return go;
}

inline engine::Text* Label(engine::GameObject& parent, const std::string& name, const std::string& text = {}) {
  auto* label = Child(parent, name)->AddComponent<engine::Text>();
  if (!text.empty()) label->SetText(text);
  return label;
}

template <typename T>
engine::Button* ButtonOn(engine::GameObject& parent, const std::string& name, const std::string& caption, T* owner,
                         std::function<void(T&)> press) {
  engine::GameObject* go = Child(parent, name);
  go->AddComponent<engine::Image>();
  auto* button = go->AddComponent<engine::Button>();
  Label(*go, "Text", caption);
  engine::Ref<T> ref(owner);
  button->onClick.Add([ref, press] {
    if (T* o = ref.Get()) press(*o);
  });
  return button;
}

}  // namespace minigame_widgets
