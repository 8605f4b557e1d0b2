/*
 * Limits a number to a range; a NaN value comes back as max.
 */
#pragma once
#include <algorithm>

class DoubleExtensions {
 public:
  static double Clamp(double value, double min, double max) { return std::min(max, std::max(value, min)); }
};
