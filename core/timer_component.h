#pragma once
// The runner of every delayed call: one component on a persistent object named "Timer".
#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

#include "core/timer_action.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/time.h"

struct DelayedAction {
  TimerAction action;
  engine::Ref<engine::Component> target;
  bool forceEvenIfTargetIsInactive = false;
};

class TimerComponent : public engine::Component {
 public:
  // Enables the runner and appends the entry.
  void DelayedCall(float delay, TimerAction&& action, engine::Component* target, bool force);

  // Entries not yet run, counting the due ones a running pass has still to reach.
  std::size_t PendingCount() const { return queue_.size() + (due_.size() - running_); }

 protected:
  // Most frames nothing is due: that check stays small, and the pass is called only when needed.
  void Update() override {
    if (earliest_ <= engine::Time::unscaledTime()) {
      RunDue();
      return;
    }
    if (queue_.empty()) SetEnabled(false);
  }

 private:
  [[gnu::noinline]] void RunDue();
  void Requeue();

  // An entry stays in its slot until the end of the pass that runs it; a pass sweeps only the
  // small records of queue_, so the entries still waiting are never moved. An action runs in its slot: growing a
  // deque moves no element, so calls queued by a running action leave it where it is.
  std::deque<DelayedAction> slots_;
  std::vector<DelayedAction*> freeSlots_;
  struct Queued {
    double due;
    std::uint64_t id;  // rising in queue order
    DelayedAction* entry;  // its slot, which never moves
  };
  std::vector<Queued> queue_;  // in queue order
  // The due entries of the running pass, in queue order, so actions may queue new calls while they run.
  std::vector<Queued> due_;
  std::size_t running_ = 0;  // the next entry of due_ a pass runs
  std::uint64_t nextId_ = 0;
  // The soonest due time in queue_, kept on each add and worked out again in each pass that runs
  // entries: an update before it has nothing to do.
  double earliest_ = std::numeric_limits<double>::infinity();
};
