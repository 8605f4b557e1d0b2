#include "core/timer_component.h"

#include <algorithm>
#include <exception>

#include "engine/log.h"
#include "engine/time.h"

void TimerComponent::DelayedCall(float delay, std::function<void()> action, engine::Component* target, bool force) {
  SetEnabled(true);
  const double due = engine::Time::unscaledTime() + delay;
  delayedActions.push_back({due, std::move(action), engine::Ref<engine::Component>(target), force});
  ids_.push_back(++nextId_);
  earliest_ = std::min(earliest_, due);
}

void TimerComponent::Update() {
  const double now = engine::Time::unscaledTime();
  if (!(earliest_ <= now)) {
    if (delayedActions.empty()) SetEnabled(false);
    return;
  }
  actionsToExecute.clear();
  dueIds_.clear();
  for (std::size_t i = 0; i < delayedActions.size(); ++i)
    if (delayedActions[i].timeToExecute <= now) {
      actionsToExecute.push_back(delayedActions[i]);
      dueIds_.push_back(ids_[i]);
    }

  for (std::size_t i = 0; i < actionsToExecute.size(); ++i) {
    const auto it = std::find(ids_.begin(), ids_.end(), dueIds_[i]);
    if (it != ids_.end()) {
      const auto index = it - ids_.begin();
      delayedActions.erase(delayedActions.begin() + index);
      ids_.erase(it);
    }
    DelayedAction& entry = actionsToExecute[i];
    engine::Component* target = entry.target.Get();
    const bool run = entry.forceEvenIfTargetIsInactive || (target && target->gameObject().activeInHierarchy());
    if (!run || !entry.action) continue;
    try {
      entry.action();
    } catch (const std::exception& e) {
      // The failing entry is gone; the other due entries wait for the next update.
      engine::Log::Error("[Timer] Delayed call failed: {}", e.what());
      break;
    } catch (...) {
      engine::Log::Error("[Timer] Delayed call failed");
      break;
    }
  }
  actionsToExecute.clear();
  earliest_ = std::numeric_limits<double>::infinity();
  for (const DelayedAction& entry : delayedActions) earliest_ = std::min(earliest_, entry.timeToExecute);
  if (delayedActions.empty()) SetEnabled(false);
}
