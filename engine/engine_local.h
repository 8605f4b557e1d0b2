#pragma once
// State that belongs to the running engine (tween lists, camera registries, listener volume)
// without a field in Engine: a slot of the engine's own holds it, so it dies with the engine.
#include <atomic>
#include <cstddef>
#include <memory>

#include "engine/engine.h"

namespace engine {

namespace detail {
inline std::size_t NextLocalSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}
}  // namespace detail

// The T of the current engine, created on first use. Asked for many times a frame: one slot
// index per type, no search.
template <typename T>
T& EngineLocal() {
  static const std::size_t index = detail::NextLocalSlot();
  Engine& engine = Engine::Current();
  if (void* live = engine.LocalSlot(index).get()) return *static_cast<T*>(live);
  // Made before the slot is asked for again: T's constructor may take slots of its own.
  std::shared_ptr<void> fresh = std::make_shared<T>();
  T& made = *static_cast<T*>(fresh.get());
  engine.LocalSlot(index) = std::move(fresh);
  return made;
}

}  // namespace engine
