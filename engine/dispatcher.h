#pragma once
// Callbacks that arrive on other threads are queued here and run on the main thread
// at the start of the next frame.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadDispatcher {
 public:
  void Post(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
  }
  // Runs what was queued before the call; actions queued meanwhile wait for the next one.
  void Drain() {
    std::vector<std::function<void()>> run;
    {
      std::lock_guard lock(mutex_);
      run.swap(queue_);
    }
    for (auto& a : run) a();
  }
  bool Empty() const {
    std::lock_guard lock(mutex_);
    return queue_.empty();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace engine
