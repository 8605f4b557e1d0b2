#pragma once
// Callbacks that arrive on other threads are queued here and run on the main thread
// at the start of the next frame.
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadDispatcher {
 public:
  void Post(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
    pending_.store(true, std::memory_order_release);
  }
  // Runs what was queued before the call; actions queued meanwhile wait for the next one.
  void Drain() {
    // Most frames nothing was posted: the flag says so without taking the lock.
    if (!pending_.load(std::memory_order_acquire)) return;
    std::vector<std::function<void()>> run;
    {
      std::lock_guard lock(mutex_);
      run.swap(queue_);
      pending_.store(false, std::memory_order_relaxed);
    }
    for (auto& a : run) a();
  }
  bool Empty() const {
    std::lock_guard lock(mutex_);
    return queue_.empty();
  }

 private:
  mutable std::mutex mutex_;
  std::atomic<bool> pending_{false};  // set with each post, cleared when the queue is taken
  std::vector<std::function<void()>> queue_;
};

}  // namespace engine
