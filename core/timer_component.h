#pragma once
// The runner of every delayed call: one component on a persistent object named "Timer".
#include <functional>
#include <limits>
#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/time.h"

struct DelayedAction {
  double timeToExecute = 0;  // seconds of unscaled time
  std::function<void()> action;
  engine::Ref<engine::Component> target;
  bool forceEvenIfTargetIsInactive = false;
};

class TimerComponent : public engine::Component {
 public:
  // Enables the runner and appends the entry.
  void DelayedCall(float delay, std::function<void()> action, engine::Component* target, bool force);

  // Entries not yet run, counting the due ones a running pass has still to reach.
  std::size_t PendingCount() const { return delayedActions.size() + (actionsToExecute.size() - running_); }

 protected:
  // Most frames nothing is due: that check stays small, and the pass is called only when needed.
  void Update() override {
    if (earliest_ <= engine::Time::unscaledTime()) {
      RunDue();
      return;
    }
    if (delayedActions.empty()) SetEnabled(false);
  }

 private:
  [[gnu::noinline]] void RunDue();
  void Requeue();

  std::vector<DelayedAction> delayedActions;  // in queue order
  // Due entries move here first, so actions may queue new calls while they run.
  std::vector<DelayedAction> actionsToExecute;
  std::size_t running_ = 0;  // the next entry of actionsToExecute a pass runs
  std::uint64_t nextId_ = 0;
  std::vector<std::uint64_t> ids_;        // parallel to delayedActions: rising queue numbers
  std::vector<std::uint64_t> dueIds_;     // parallel to actionsToExecute
  // The soonest due time among delayedActions, kept on each add and worked out again in each
  // pass that runs entries: an update before it has nothing to do.
  double earliest_ = std::numeric_limits<double>::infinity();
};
