#pragma once
// The managers' parts in start-up, each list in the order start-up walks it: one configuration
// step per configurable manager, then one start hook per manager that needs the loaded state.
// Adding a manager to start-up is one line here; `GameManager` walks the lists.
#include <functional>
#include <vector>

class GameManager;

struct StartupStep {
  const char* name;
  std::function<void(GameManager&, bool isOnline)> run;
  // Loading-bar target shown once the step has run; negative for none.
  float barAfter = -1;
};

struct StartupPlan {
  // Each manager's `RemoteConfigUpdate`, run one after another in one frame.
  std::vector<StartupStep> configure;
  // Each manager's `LoadingStartGame`, one a frame.
  std::vector<StartupStep> startHooks;
};

const StartupPlan& GameStartupPlan();
