#pragma once
// Money as text. Money grows past any integer, so it is a double shown with a suffix for each
// power of 1,000 (M, B, T, then aa to bh).
#include <string>

#include "core/culture_info.h"

class Currency {
 public:
  // Below 1,000 a whole number; below one million with group separators; then three decimals
  // and a suffix. Negative and not-a-number values are plain whole numbers.
  static std::string KiloFormat(double num);
  static std::string KiloFormat(double num, const CultureInfo& culture);
  // The income-per-second label "+{0}/s".
  static std::string MPSFormatAdding(double num);

  // `value` rounded to `decimals` places the way the display formats round: 15 significant
  // digits first, then halves away from zero; group separators on request.
  static std::string FormatFixed(double value, int decimals, bool groups, const CultureInfo& culture);
  // The same text by way of the library's 15-digit printer: the path for values the exact integer
  // one cannot take (non-finite, below 1e-8, 1e15 and up), and the reference the fast one is
  // checked against.
  static std::string FormatFixedFromText(double value, int decimals, bool groups, const CultureInfo& culture);
};
