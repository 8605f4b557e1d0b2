#include "engine/clock.h"

#include <ctime>

namespace engine {

std::int64_t DeviceClock::SystemMicros() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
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
