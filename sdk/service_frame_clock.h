#pragma once
// The service clock as the event-logging stand-ins' frame ticks read it: once a frame, and only
// when one of them has lines waiting.
#include <cstdint>

#include "engine/engine.h"
#include "sdk/event_log_file.h"

namespace sdk {

// Now on the running engine's device clock (0 with no engine).
inline std::int64_t ServiceClockMicros() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e ? e->clock().UtcNowMicros() : 0;
}

class ServiceFrameClock {
 public:
  std::int64_t Now() {
    if (!read_) {
      now_ = ServiceClockMicros();
      read_ = true;
    }
    return now_;
  }

 private:
  std::int64_t now_ = 0;
  bool read_ = false;
};

// A stand-in's frame tick: the file's due write.
inline void FlushLogIfDue(EventLogFile& file, ServiceFrameClock& clock) {
  if (file.pendingBytes() != 0) file.FlushIfDue(clock.Now());
}

}  // namespace sdk
