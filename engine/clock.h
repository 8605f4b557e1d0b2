#pragma once
// The device's wall clock, which tests and the driver can move (time away, a changed clock or zone).
#include <chrono>
#include <cstdint>
#include <optional>

namespace engine {

class DeviceClock {
 public:
  // Microseconds since 1970-01-01 UTC.
  std::int64_t UtcNowMicros() const;
  // The local zone's offset from UTC at the given instant, in minutes.
  int LocalOffsetMinutes(std::int64_t utcMicros) const;

  // Moves the device clock (and so network time) forward or back.
  void Advance(double seconds) { offsetMicros_ += static_cast<std::int64_t>(seconds * 1e6); }
  // Pins the clock to a fixed instant that then advances with the frames (tests, simulations).
  void Freeze(std::int64_t utcMicros) {
    frozen_ = utcMicros;
    frozenSeconds_ = 0;
    offsetMicros_ = 0;
  }
  void Unfreeze() { frozen_.reset(); }
  bool frozen() const { return frozen_.has_value(); }
  // Called by the engine with each frame's unscaled length while frozen.
  // The elapsed time is summed in seconds and rounded once, so frames of 1/60 s do not drift.
  void Tick(double seconds) {
    if (frozen_) frozenSeconds_ += seconds;
  }
  void SetFixedZoneOffset(std::optional<int> minutes) { fixedZone_ = minutes; }

 private:
  std::int64_t offsetMicros_ = 0;
  std::optional<std::int64_t> frozen_;
  double frozenSeconds_ = 0;
  std::optional<int> fixedZone_;
  // The zone's offset is asked for many times a second: the last second's answer is kept.
  mutable std::int64_t zoneSecond_ = 0;
  mutable int zoneOffset_ = 0;
  mutable bool zoneKnown_ = false;
};

}  // namespace engine
