#pragma once
// Loud faults beside the log (engine/log.h): the wiring guard and the one policy for an exception
// a component or routine throws.
#include <string_view>

#include "engine/log.h"

namespace engine {

// Inside a catch block: logs the exception being handled at error level after `context`
// ("A routine", "Update of 'Managers/Room'"); the caller then goes on with its frame.
void LogCaughtException(std::string_view context);

}  // namespace engine

// A wiring fault is loud: where a reference that the scene or start-up must have set is missing,
// the guard logs the component's tag, the reason and the failed condition at error level and
// returns from the calling function (WIRING_GUARD_V returns `value`). A manager the scene may
// lack is a normal state and keeps a plain check.
#define WIRING_GUARD(cond, tag, reason)                                                \
  do {                                                                                 \
    if (!(cond)) {                                                                     \
      ::engine::Log::Error("[{}] Wiring fault: {} ({} is false)", tag, reason, #cond); \
      return;                                                                          \
    }                                                                                  \
  } while (false)
#define WIRING_GUARD_V(cond, value, tag, reason)                                       \
  do {                                                                                 \
    if (!(cond)) {                                                                     \
      ::engine::Log::Error("[{}] Wiring fault: {} ({} is false)", tag, reason, #cond); \
      return value;                                                                    \
    }                                                                                  \
  } while (false)
