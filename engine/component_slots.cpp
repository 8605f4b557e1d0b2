#include "engine/component_slots.h"

#include "engine/game_object.h"

namespace engine {

void ComponentSlots::Take(const GameObject& go) {
  seen_.clear();
  for (const auto& c : go.components()) seen_.push_back({c.get(), c ? c->Token() : nullptr});
}

bool ComponentSlots::Holds(const GameObject& go) const {
  const auto& components = go.components();
  if (components.size() != seen_.size()) return false;
  for (std::size_t i = 0; i < seen_.size(); ++i) {
    const Seen& s = seen_[i];
    // A live token means the component seen then is still the one at that address.
    if (components[i].get() != s.component || (s.component && !s.token->alive)) return false;
  }
  return true;
}

}  // namespace engine
