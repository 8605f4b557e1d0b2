#pragma once
// The service clock as the event-logging stand-ins' frame ticks read it: once a frame, and only
// when one of them has lines waiting.
#include <cstdint>
#include <limits>

#include "sdk/event_log_file.h"

namespace sdk {

// Now on the running engine's device clock (0 with no engine).
std::int64_t ServiceClockMicros();

class ServiceFrameClock {
 public:
  static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

  ServiceFrameClock() = default;
  // This frame's reading, already taken.
  explicit ServiceFrameClock(std::int64_t now) : now_(now), read_(true) {}

  std::int64_t Now() {
    if (!read_) {
      now_ = ServiceClockMicros();
      read_ = true;
    }
    return now_;
  }

  // A tick tells when it next has anything to do (kNever: not before new work is handed to it);
  // a tick that tells nothing is called every frame.
  void NextTickAt(std::int64_t micros) {
    told_ = true;
    if (micros < nextTick_) nextTick_ = micros;
  }
  // Starts one service's tick: whether it told is asked after it.
  void BeginTick() { told_ = false; }
  bool Told() const { return told_; }
  // The earliest time told so far.
  std::int64_t NextTick() const { return nextTick_; }

 private:
  std::int64_t now_ = 0;
  bool read_ = false;
  bool told_ = false;
  std::int64_t nextTick_ = kNever;
};

// A stand-in's frame tick: the file's due write, and when the next one can be due.
inline void FlushLogIfDue(EventLogFile& file, ServiceFrameClock& clock) {
  if (file.pendingBytes() != 0) file.FlushIfDue(clock.Now());
  clock.NextTickAt(file.EarliestFlushMicros());
}

}  // namespace sdk
