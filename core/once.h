#pragma once
// Wraps an action so that it runs at most once, whoever calls it first: completion callbacks
// that several paths (answer, back, time-out) may all reach.
#include <functional>
#include <memory>

inline std::function<void()> Once(std::function<void()> action) {
  auto pending = std::make_shared<std::function<void()>>(std::move(action));
  return [pending] {
    if (!*pending) return;
    auto run = std::move(*pending);
    *pending = nullptr;
    run();
  };
}
