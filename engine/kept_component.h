#pragma once
// GetComponent<T> for a caller that asks one object over and over: the answer is kept while the
// object holds the very components it held then (each the same live one, in the same place), so a
// repeated ask casts no component. As with AnimationEventListeners, a component counts until its
// teardown has run.
#include <memory>

#include "engine/component_slots.h"
#include "engine/game_object.h"

namespace engine {

template <typename T>
class KeptComponent {
 public:
  T* Get(const GameObject& go) {
    // A live token means the object seen then is still the one at that address.
    if (object_ != &go || !objectToken_->alive || !slots_.Holds(go)) {
      object_ = &go;
      objectToken_ = go.Token();
      slots_.Take(go);
      found_ = go.GetComponent<T>();
    }
    return found_;
  }

 private:
  const GameObject* object_ = nullptr;
  std::shared_ptr<LifeToken> objectToken_;
  ComponentSlots slots_;
  T* found_ = nullptr;
};

}  // namespace engine
