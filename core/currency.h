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
  // KiloFormat's text for `num` and a span of values around it, low <= num <= high, every one of
  // which has the same text in this culture. Values below one million (whose text moves with
  // every whole unit), negative, non-finite and the very largest ones get the span of num alone.
  struct KiloSpan {
    std::string text;
    double low = 0;
    double high = 0;
  };
  static KiloSpan KiloFormatSpan(double num, const CultureInfo& culture);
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

// KiloFormat(num) in the current culture for a label refreshed with a value that keeps growing:
// formatted again only when the value leaves the span the last text holds for, or the culture
// changes.
class KiloFormatted {
 public:
  const std::string& Of(double num);

 private:
  std::string text_;
  double low_ = 1, high_ = 0;  // empty until the first text
  unsigned culture_ = 0;
};
