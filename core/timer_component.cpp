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

void TimerComponent::RunDue() {
  const double now = engine::Time::unscaledTime();
  // The due entries move out in queue order and the rest close up behind them, in one sweep:
  // nothing is copied, and calls queued by the actions wait for the next update.
  actionsToExecute.clear();
  dueIds_.clear();
  earliest_ = std::numeric_limits<double>::infinity();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < delayedActions.size(); ++i) {
    if (delayedActions[i].timeToExecute <= now) {
      actionsToExecute.push_back(std::move(delayedActions[i]));
      dueIds_.push_back(ids_[i]);
      continue;
    }
    earliest_ = std::min(earliest_, delayedActions[i].timeToExecute);
    if (kept != i) {
      delayedActions[kept] = std::move(delayedActions[i]);
      ids_[kept] = ids_[i];
    }
    ++kept;
  }
  delayedActions.resize(kept);
  ids_.resize(kept);

  for (running_ = 0; running_ < actionsToExecute.size();) {
    DelayedAction& entry = actionsToExecute[running_++];
    engine::Component* target = entry.target.Get();
    const bool run = entry.forceEvenIfTargetIsInactive || (target && target->gameObject().activeInHierarchy());
    if (!run || !entry.action) continue;
    try {
      entry.action();
    } catch (const std::exception& e) {
      engine::Log::Error("[Timer] Delayed call failed: {}", e.what());
      Requeue();
      break;
    } catch (...) {
      engine::Log::Error("[Timer] Delayed call failed");
      Requeue();
      break;
    }
  }
  actionsToExecute.clear();
  dueIds_.clear();
  running_ = 0;
  if (delayedActions.empty()) SetEnabled(false);
}

// The failing entry is gone; the due entries after it wait for the next update, in their places.
void TimerComponent::Requeue() {
  for (std::size_t i = running_; i < actionsToExecute.size(); ++i) {
    const auto at = std::lower_bound(ids_.begin(), ids_.end(), dueIds_[i]);
    const auto index = at - ids_.begin();
    earliest_ = std::min(earliest_, actionsToExecute[i].timeToExecute);
    delayedActions.insert(delayedActions.begin() + index, std::move(actionsToExecute[i]));
    ids_.insert(at, dueIds_[i]);
  }
  running_ = actionsToExecute.size();
}
