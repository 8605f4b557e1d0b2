#pragma once
// Durations as compact texts for countdowns and offline times.
#include <cstdint>
#include <string>

#include "core/date_time.h"

class TimeUtils {
 public:
  // "dd:hh:mm:ss", "hh:mm:ss", "mm:ss" or "ss" after the largest nonzero part; "" for none.
  static std::string ToSimpleZString(double seconds);
  // The whole seconds those texts show (0 under one second or when unreadable): a countdown's
  // text changes only when this does.
  static std::int64_t WholeSeconds(double seconds);
  // "1d 2h 3m", "1h 2m", "3m" or "05s" after the largest nonzero part; "" for none.
  static std::string ToSimpleZStringFormat2(double seconds);
  // The hours component (0-23) of the duration.
  static std::string SecondToHour(float seconds);
  // A day has changed when `reference` lies on a later date than `stored`, or when `stored` lies
  // more than a day ahead of it (stamped with the clock set ahead), so the stored date is
  // re-anchored instead of freezing a daily feature until the real date catches up; a clock
  // moved back less than that is no new day. The minimum date (a failed read) never counts.
  static bool IsNewDay(const DateTime& reference, const DateTime& stored);
};
