#pragma once
// The device's wall clock, which tests and the driver can move (time away, a changed clock or zone).
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>

namespace engine {

// The calendar's range as microseconds since 1970-01-01 UTC: year 1 to the end of year 9999.
// Times read from outside (a file, a service) are held to it before anything scales them.
inline constexpr std::int64_t kMinUtcMicros = -62'135'596'800'000'000;
inline constexpr std::int64_t kMaxUtcMicros = 253'402'300'799'999'999;

class DeviceClock {
 public:
  // Microseconds since 1970-01-01 UTC.
  std::int64_t UtcNowMicros() const { return frozen_ ? frozenNow_ : SystemMicros() + offsetMicros_; }
  // The local zone's offset from UTC at the given instant, in minutes.
  int LocalOffsetMinutes(std::int64_t utcMicros) const {
    if (fixedZone_) return *fixedZone_;
    const std::int64_t second = utcMicros / 1000000;
    if (zoneKnown_ && second == zoneSecond_) return zoneOffset_;
    return LookUpZone(second);
  }

  // Moves the device clock (and so network time) forward or back.
  void Advance(double seconds) {
    offsetMicros_ += static_cast<std::int64_t>(seconds * 1e6);
    KeepFrozenNow();
  }
  // Pins the clock to a fixed instant that then advances with the frames (tests, simulations).
  void Freeze(std::int64_t utcMicros) {
    frozen_ = true;
    frozenAt_ = utcMicros;
    frozenSeconds_ = 0;
    offsetMicros_ = 0;
    KeepFrozenNow();
  }
  void Unfreeze() { frozen_ = false; }
  bool frozen() const { return frozen_; }
  // Called by the engine with each frame's unscaled length while frozen.
  // The elapsed time is summed in seconds and rounded once, so frames of 1/60 s do not drift.
  void Tick(double seconds) {
    if (!frozen_) return;
    frozenSeconds_ += seconds;
    KeepFrozenNow();
  }
  void SetFixedZoneOffset(std::optional<int> minutes) { fixedZone_ = minutes; }

  // std::llround without the library call each frame: below 2^53 the part after the point is
  // exact, so the answer is the same.
  static std::int64_t RoundHalfAway(double x) {
    if (!(std::fabs(x) < 0x1p53)) return std::llround(x);
    auto whole = static_cast<std::int64_t>(x);
    const double rest = x - static_cast<double>(whole);
    if (rest >= 0.5) ++whole;
    else if (rest <= -0.5) --whole;
    return whole;
  }

 private:
  static std::int64_t SystemMicros();
  int LookUpZone(std::int64_t second) const;
  // A frozen clock is read many times a frame: its reading is worked out on each change instead.
  void KeepFrozenNow() {
    if (frozen_) frozenNow_ = frozenAt_ + RoundHalfAway(frozenSeconds_ * 1e6) + offsetMicros_;
  }

  std::int64_t offsetMicros_ = 0;
  bool frozen_ = false;
  std::int64_t frozenAt_ = 0;
  double frozenSeconds_ = 0;
  std::int64_t frozenNow_ = 0;
  std::optional<int> fixedZone_;
  // The zone's offset is asked for many times a second: the last second's answer is kept.
  mutable std::int64_t zoneSecond_ = 0;
  mutable int zoneOffset_ = 0;
  mutable bool zoneKnown_ = false;
};

}  // namespace engine
