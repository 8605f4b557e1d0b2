#include "engine/clock.h"

#include <ctime>

namespace engine {

// Read about twice a frame on a live clock: clock_gettime directly, without the library's wrapper.
// The nanoseconds are truncated to microseconds as the system clock's duration_cast does.
std::int64_t DeviceClock::SystemMicros() {
  timespec ts{};
  if (clock_gettime(CLOCK_REALTIME, &ts) != 0) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  }
  const std::int64_t nanos = static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
  return nanos / 1000;
}

int DeviceClock::LookUpZone(std::int64_t second) const {
  std::time_t t = static_cast<std::time_t>(second);
  std::tm local{};
  localtime_r(&t, &local);
  zoneSecond_ = second;
  zoneOffset_ = static_cast<int>(local.tm_gmtoff / 60);
  zoneKnown_ = true;
  return zoneOffset_;
}

}  // namespace engine
