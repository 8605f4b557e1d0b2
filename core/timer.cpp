/*
 * Passes delayed actions to a single TimerComponent, looked up on each call and created when first
 * needed. Without a runner the action is dropped and the caller is not told.
 */
#include "core/timer.h"

#include "core/timer_component.h"
#include "engine/engine.h"
#include "engine/find.h"

namespace {
engine::Ref<TimerComponent> g_runner;

}  // namespace

bool Timer::IsQuitting() {
  auto* engine = engine::Engine::CurrentOrNull();
  return engine && engine->application().quitRequested;
}

TimerComponent* Timer::_timerComponent() {
  auto* engine = engine::Engine::CurrentOrNull();
  if (!engine) return nullptr;
  if (TimerComponent* kept = g_runner.Get()) return kept;
  TimerComponent* found = engine::FindObjectOfType<TimerComponent>(true);
  // While quitting, an existing runner is still returned, but none is created.
  if (!found && !IsQuitting()) {
    auto* go = engine::GameObject::Create("Timer");
    found = go->AddComponent<TimerComponent>();
    // The runner outlives scene changes, and so do the actions queued on it.
    engine::DontDestroyOnLoad(go);
  }
  // A null result is stored too, so the next call searches again.
  g_runner = engine::Ref<TimerComponent>(found);
  return found;
}

void Timer::DelayedCall(float delay, TimerAction action, engine::Component* actionTarget,
                        bool forceEvenIfObjectIsInactive) {
  if (TimerComponent* runner = _timerComponent())
    runner->DelayedCall(delay, std::move(action), actionTarget, forceEvenIfObjectIsInactive);
}

void Timer::AtEndOfFrame(TimerAction action, engine::Component* actionTarget, bool forceEvenIfObjectIsInactive) {
  DelayedCall(0, std::move(action), actionTarget, forceEvenIfObjectIsInactive);
}
