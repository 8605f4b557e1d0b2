#pragma once
// A small canvas with an event system, for widget tests.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/ui.h"

namespace engine::testing {

struct UiWorld {
  UiWorld() {
    canvasObject = GameObject::Create("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetSize({1000, 2000});
    RectOf(*canvasObject);
    eventSystemObject = GameObject::Create("EventSystem");
    eventSystem = eventSystemObject->AddComponent<EventSystem>();
  }

  // A UI object with a rectangle, under the canvas unless told otherwise.
  GameObject* Ui(const std::string& name, GameObject* parent = nullptr, Vec2 size = {100, 100}) {
    GameObject* go = GameObject::Create(name, parent ? parent : canvasObject);
    RectOf(*go).SetSizeDelta(size);
    return go;
  }

  template <typename T>
  T* Widget(const std::string& name, GameObject* parent = nullptr) {
    return Ui(name, parent)->AddComponent<T>();
  }

  Engine engine;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  GameObject* eventSystemObject = nullptr;
  EventSystem* eventSystem = nullptr;
};

class UiTest : public ::testing::Test, public UiWorld {};

}  // namespace engine::testing
