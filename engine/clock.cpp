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
  const std::int64_t second = utcMicros / 1000000;
  if (zoneKnown_ && second == zoneSecond_) return zoneOffset_;
  std::time_t t = static_cast<std::time_t>(second);
  std::tm local{};
  localtime_r(&t, &local);
  zoneSecond_ = second;
  zoneOffset_ = static_cast<int>(local.tm_gmtoff / 60);
  zoneKnown_ = true;
  return zoneOffset_;
}

}  // namespace engine
