#pragma once
// The runner of every delayed call: one component on a persistent object named "Timer".
#include <functional>
#include <limits>
#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"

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

  std::size_t PendingCount() const { return delayedActions.size(); }

 protected:
  void Update() override;

 private:
  std::vector<DelayedAction> delayedActions;
  // Due entries are copied here first, so actions may queue new calls while they run.
  std::vector<DelayedAction> actionsToExecute;
  std::uint64_t nextId_ = 0;
  std::vector<std::uint64_t> ids_;        // parallel to delayedActions: identity of each entry
  std::vector<std::uint64_t> dueIds_;     // parallel to actionsToExecute
  // The soonest due time among delayedActions, kept on each add and worked out again after each
  // pass that ran entries: an update before it has nothing to do.
  double earliest_ = std::numeric_limits<double>::infinity();
};
