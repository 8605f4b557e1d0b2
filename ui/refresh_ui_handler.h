#pragma once
// Switches an object off and on again at once, so its layout and hooks run again.
#include "engine/game_object.h"

class RefreshUIHandler : public engine::Component {
 public:
  engine::Ref<engine::GameObject> obj;
  void RefreshUI() {
    engine::GameObject* o = obj.Get();
    if (!o) return;
    const bool was = o->activeInHierarchy();
    o->SetActive(!was);
    o->SetActive(was);
  }
};
