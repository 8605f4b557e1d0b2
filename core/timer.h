#pragma once
// Fixed pauses between the steps of a flow, without blocking a frame: an action runs after a
// number of seconds of unscaled time, bound to an owner whose activity decides whether it runs.

#include "core/timer_action.h"
#include "engine/game_object.h"

class TimerComponent;

class Timer {
 public:
  // Queues the action; at its due time it runs when forced, or when the owner still exists and
  // is active in the hierarchy, and is dropped otherwise. Ignored without a running engine or
  // while the application quits.
  static void DelayedCall(float delay, TimerAction action, engine::Component* actionTarget,
                          bool forceEvenIfObjectIsInactive = false);
  // A delay of 0: the action runs at the runner's next update.
  static void AtEndOfFrame(TimerAction action, engine::Component* actionTarget,
                           bool forceEvenIfObjectIsInactive = false);

  // Set once the application has started quitting; afterwards no runner is created.
  static bool IsQuitting();
  // The runner: the kept one, else one found in the loaded scenes, else a new one (not quitting).
  static TimerComponent* _timerComponent();
};
