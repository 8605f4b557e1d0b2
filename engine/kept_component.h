#pragma once
// GetComponent<T> for a caller that asks one object over and over: the answer is kept while the
// object holds the very components it held then (each the same live one, in the same place), so a
// repeated ask casts no component. As with AnimationEventListeners, a component counts until its
// teardown has run.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/game_object.h"

namespace engine {

template <typename T>
class KeptComponent {
 public:
  T* Get(const GameObject& go) {
    if (!Holds(go)) {
      object_ = &go;
      objectToken_ = go.Token();
      seen_.clear();
      for (const auto& c : go.components()) seen_.push_back({c.get(), c ? c->Token() : nullptr});
      found_ = go.GetComponent<T>();
    }
    return found_;
  }

 private:
  struct Seen {
    const Component* component = nullptr;  // as held by the object: nullptr for an empty slot
    std::shared_ptr<LifeToken> token;
  };
  bool Holds(const GameObject& go) const {
    // A live token means the object (or component) seen then is still the one at that address.
    if (object_ != &go || !objectToken_->alive) return false;
    const auto& components = go.components();
    if (components.size() != seen_.size()) return false;
    for (std::size_t i = 0; i < seen_.size(); ++i)
      if (components[i].get() != seen_[i].component || (seen_[i].component && !seen_[i].token->alive)) return false;
    return true;
  }

  const GameObject* object_ = nullptr;
  std::shared_ptr<LifeToken> objectToken_;
  std::vector<Seen> seen_;
  T* found_ = nullptr;
};

}  // namespace engine
