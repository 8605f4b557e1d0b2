#include "core/timer_component.h"

#include <algorithm>
#include <exception>

#include "engine/log.h"
#include "engine/time.h"

void TimerComponent::DelayedCall(float delay, TimerAction&& action, engine::Component* target, bool force) {
  if (!enabled()) SetEnabled(true);
  const double due = engine::Time::unscaledTime() + delay;
  DelayedAction* entry;
  if (freeSlots_.empty()) {
    entry = &slots_.emplace_back();
  } else {
    entry = freeSlots_.back();
    freeSlots_.pop_back();
  }
  entry->action = std::move(action);
  entry->target = engine::Ref<engine::Component>(target);
  entry->forceEvenIfTargetIsInactive = force;
  queue_.push_back({due, ++nextId_, entry});
  earliest_ = std::min(earliest_, due);
}

void TimerComponent::RunDue() {
  const double now = engine::Time::unscaledTime();
  // The due records move out in queue order and the rest close up behind them, in one sweep;
  // calls queued by the actions wait for the next update.
  due_.clear();
  double earliest = std::numeric_limits<double>::infinity();
  Queued* const queued = queue_.data();
  const std::size_t count = queue_.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Queued& q = queued[i];
    if (q.due <= now) {
      due_.push_back(q);
      continue;
    }
    earliest = std::min(earliest, q.due);
    if (kept != i) queued[kept] = q;
    ++kept;
  }
  queue_.resize(kept);
  earliest_ = earliest;

  std::size_t reached = 0;  // due entries taken by this pass (a failing one cuts the rest off)
  for (running_ = 0; running_ < due_.size();) {
    DelayedAction& entry = *due_[running_++].entry;
    reached = running_;
    engine::Component* target = entry.target.Get();
    const bool run = entry.forceEvenIfTargetIsInactive || (target && target->gameObject().activeInHierarchy());
    entry.target.Reset();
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
  // The pass's actions, run or dropped, are destroyed together once it ends, in queue order; only
  // then are their slots free again.
  for (std::size_t i = 0; i < reached; ++i) {
    DelayedAction* entry = due_[i].entry;
    entry->action.Reset();
    freeSlots_.push_back(entry);
  }
  due_.clear();
  running_ = 0;
  if (queue_.empty()) SetEnabled(false);
}

// The failing entry is gone; the due entries after it wait for the next update, in their places.
void TimerComponent::Requeue() {
  for (std::size_t i = running_; i < due_.size(); ++i) {
    const Queued& q = due_[i];
    const auto at = std::lower_bound(queue_.begin(), queue_.end(), q.id,
                                     [](const Queued& a, std::uint64_t id) { return a.id < id; });
    earliest_ = std::min(earliest_, q.due);
    queue_.insert(at, q);
  }
  running_ = due_.size();
}
