#pragma once
// Durations as compact texts for countdowns and offline times.
#include <string>

class TimeUtils {
 public:
  // "dd:hh:mm:ss", "hh:mm:ss", "mm:ss" or "ss" after the largest nonzero part; "" for none.
  static std::string ToSimpleZString(double seconds);
  // "1d 2h 3m", "1h 2m", "3m" or "05s" after the largest nonzero part; "" for none.
  static std::string ToSimpleZStringFormat2(double seconds);
  // The hours component (0-23) of the duration.
  static std::string SecondToHour(float seconds);
};
