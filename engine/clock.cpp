#include "engine/clock.h"

#include <cmath>
#include <ctime>

namespace engine {

std::int64_t DeviceClock::UtcNowMicros() const {
  if (frozen_) return *frozen_ + std::llround(frozenSeconds_ * 1e6) + offsetMicros_;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::microseconds>(now).count() + offsetMicros_;
}

int DeviceClock::LocalOffsetMinutes(std::int64_t utcMicros) const {
  if (fixedZone_) return *fixedZone_;
  std::time_t t = static_cast<std::time_t>(utcMicros / 1000000);
  std::tm local{};
  localtime_r(&t, &local);
  return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace engine
