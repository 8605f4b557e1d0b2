#pragma once
// Frame-stepped routines that components run for the content service and the review request:
// a delayed call in scaled game time and a web download. A routine stops without calling back
// when its host component is disabled or destroyed.
#include <functional>
#include <string>

#include "engine/routine.h"

class RoutineHelper {
 public:
  // Waits `seconds` of scaled game time (a time scale of 0 holds it), then calls `callback`.
  static engine::Routine DoSomeThing(float seconds, std::function<void()> callback);
  // HTTP GET of `url` through the engine's web client: (true, body) on a 2xx answer, (false, "")
  // on a network or HTTP error.
  static engine::Routine Download(std::string url, std::function<void(bool, const std::string&)> onResult);
};
