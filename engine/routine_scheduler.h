#pragma once
// Drives routines: time waits sit in heaps, so waiting routines cost nothing per frame.
#include <cstdint>
#include <queue>
#include <vector>

#include "engine/routine.h"
#include "engine/time.h"

namespace engine {

class RoutineScheduler {
 public:
  ~RoutineScheduler();
  void Bind(const TimeState* time) { time_ = time; }

  RoutineId Start(Component* owner, Routine routine);
  void Stop(RoutineId id);
  bool IsRunning(RoutineId id) const;
  std::size_t RunningCount() const { return running_; }

  // After the updates: next-frame, time and condition waits. Most frames nothing is due: the
  // lists and the heaps' tops say so here.
  void RunFrame() {
    if (!nextFrame_.empty() || !polled_.empty() || Due(scaled_, time_ ? time_->time : 0) ||
        Due(unscaled_, time_ ? time_->unscaledTime : 0))
      RunFrameNow();
  }
  // After the late updates.
  void RunEndOfFrame() {
    if (!endOfFrame_.empty()) RunEndOfFrameNow();
  }
  void StopAll();

 private:
  struct Slot {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::uint32_t gen = 0;
    std::int64_t suspendedFrame = 0;
    bool resuming = false;
    bool stopRequested = false;
  };
  struct Timed {
    double at;
    std::uint64_t order;
    RoutineId id;
    bool operator>(const Timed& o) const { return at != o.at ? at > o.at : order > o.order; }
  };
  using TimedHeap = std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>>;

  Slot* Find(RoutineId id);
  const Slot* Find(RoutineId id) const;
  void Resume(RoutineId id);
  void Resume(RoutineId id, Slot* s);  // s: id's slot, found
  void Queue(RoutineId id);
  void Finish(RoutineId id);
  void RunTimed(TimedHeap& heap, double now);
  static bool Due(const TimedHeap& heap, double now) { return !heap.empty() && heap.top().at <= now; }
  void RunFrameNow();
  void RunEndOfFrameNow();
  std::int64_t Frame() const;

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::vector<RoutineId> nextFrame_, polled_, endOfFrame_;
  std::vector<RoutineId> spare_;  // capacity lent to the frame's walks
  std::vector<RoutineId> TakeSpare();
  void GiveSpare(std::vector<RoutineId> list);
  TimedHeap scaled_, unscaled_;
  std::uint64_t order_ = 0;
  std::uint32_t nextGen_ = 0;
  const TimeState* time_ = nullptr;
  std::size_t running_ = 0;
};

}  // namespace engine
