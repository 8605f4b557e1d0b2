#pragma once
// The components an object held when last looked at, slot by slot, for callers that keep what
// they found on one object: while the object holds the very same live component in each slot,
// what was found there still stands. A component counts until its teardown has run.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/ref.h"

namespace engine {

class Component;
class GameObject;

class ComponentSlots {
 public:
  // Looks at the object's components as they are now.
  void Take(const GameObject& go);
  // Whether the object holds what it held when Take looked: as many slots, each the same live one.
  bool Holds(const GameObject& go) const;

 private:
  struct Seen {
    const Component* component = nullptr;  // as held by the object: nullptr for an empty slot
    std::shared_ptr<LifeToken> token;
  };
  std::vector<Seen> seen_;
};

}  // namespace engine
