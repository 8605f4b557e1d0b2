#pragma once
// State that belongs to the running engine (tween lists, camera registries, listener volume)
// without a field in Engine: the engine's frame-hook list owns it, so it dies with the engine.
#include <memory>
#include <unordered_map>

#include "engine/engine.h"

namespace engine {

// The T of the current engine, created on first use.
template <typename T>
T& EngineLocal() {
  static std::unordered_map<const Engine*, std::weak_ptr<T>> perEngine;
  Engine& engine = Engine::Current();
  std::weak_ptr<T>& slot = perEngine[&engine];
  if (auto live = slot.lock()) return *live;
  // An expired slot belonged to an engine that lived at this address before.
  auto fresh = std::make_shared<T>();
  slot = fresh;
  engine.AddFrameHook(FramePhase::AfterLateUpdate, [keep = fresh] {});
  return *fresh;
}

}  // namespace engine
