#include "core/currency.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {
struct Suffix {
  int power;
  const char* text;
};

// From the top down; the first threshold the number reaches decides.
constexpr std::array<Suffix, 37> kSuffixes{{
    {114, "bh"}, {111, "bg"}, {108, "bf"}, {105, "be"}, {102, "bd"}, {99, "bc"}, {96, "bb"}, {93, "ba"},
    {90, "az"},  {87, "ay"},  {84, "ax"},  {81, "aw"},  {78, "av"},  {75, "au"}, {72, "at"}, {69, "as"},
    {66, "ar"},  {63, "aq"},  {60, "ap"},  {57, "ao"},  {54, "an"},  {51, "am"}, {48, "al"}, {45, "ak"},
    {42, "aj"},  {39, "ai"},  {36, "ah"},  {33, "ag"},  {30, "af"},  {27, "ae"}, {24, "ad"}, {21, "ac"},
    {18, "ab"},  {15, "aa"},  {12, "T"},   {9, "B"},    {6, "M"},
}};

}  // namespace

std::string Currency::FormatFixed(double value, int decimals, bool groups, const CultureInfo& culture) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  const bool negative = std::signbit(value);

  // 15 significant digits, as the display formats take from a double ("d.dddddddddddddde+XX",
  // correctly rounded); written on the stack, since labels are formatted often.
  char sci[40];
  const auto written = std::to_chars(sci, sci + sizeof sci - 1, std::fabs(value), std::chars_format::scientific, 14);
  const char* e = std::find(sci, written.ptr, 'e');
  // The significant digits, with room in front for a carry out of the first one.
  char buffer[sizeof sci + 1];
  char* digits = buffer + 1;
  int length = 0;
  digits[length++] = sci[0];
  for (const char* p = sci + 2; p < e; ++p) digits[length++] = *p;
  int exponent = 0;
  for (const char* p = e + 2; p < written.ptr; ++p) exponent = exponent * 10 + (*p - '0');
  if (e[1] == '-') exponent = -exponent;
  int intDigits = exponent + 1;  // digits before the decimal point
  if (value == 0) intDigits = 1;

  // Round half away from zero at the wanted place.
  const int keep = intDigits + decimals;
  if (keep < 0) {
    digits[0] = '0';
    length = 1;
    intDigits = 1;
  } else if (keep < length) {
    const bool up = digits[keep] >= '5';
    length = keep;
    if (up) {
      int i = keep - 1;
      for (; i >= 0; --i) {
        if (digits[i] == '9') {
          digits[i] = '0';
        } else {
          ++digits[i];
          break;
        }
      }
      if (i < 0) {
        *--digits = '1';
        ++length;
        ++intDigits;
      }
    }
  }

  // Digit k of the number from its first significant place; zeros past the kept digits.
  const auto digit = [&](int k) { return k >= 0 && k < length ? digits[k] : '0'; };
  const int fraction = std::max(decimals, 0);
  // The whole and fraction digits shown: the whole ones from the first nonzero, "0" for none.
  const int wholeEnd = std::max(intDigits, 0);
  int first = 0;
  while (first < wholeEnd && digit(first) == '0') ++first;
  bool zero = first == wholeEnd;
  for (int k = std::max(intDigits, 0); zero && k < std::min(length, intDigits + fraction); ++k) zero = digits[k] == '0';

  std::string out;
  out.reserve(static_cast<std::size_t>(wholeEnd - first + fraction) + 16);
  if (negative && !zero) out += '-';
  if (first == wholeEnd) {
    out += '0';
  } else {
    const int count = wholeEnd - first;
    const bool grouped = groups && !culture.numberGroupSeparator.empty() && count > 3;
    const int lead = count % 3 == 0 ? 3 : count % 3;
    for (int i = 0; i < count; ++i) {
      if (grouped && i >= lead && (i - lead) % 3 == 0) out += culture.numberGroupSeparator;
      out += digit(first + i);
    }
  }
  if (decimals > 0) {
    out += culture.numberDecimalSeparator;
    for (int j = 0; j < fraction; ++j) out += digit(intDigits + j);
  }
  return out;
}

std::string Currency::KiloFormat(double num) { return KiloFormat(num, CultureInfo::CurrentCulture()); }

std::string Currency::KiloFormat(double num, const CultureInfo& culture) {
  // Thresholds parsed from their decimal text, so each is the double nearest to its power of ten.
  static const std::array<double, kSuffixes.size()> thresholds = [] {
    std::array<double, kSuffixes.size()> t{};
    for (std::size_t i = 0; i < kSuffixes.size(); ++i) t[i] = std::strtod(fmt::format("1e{}", kSuffixes[i].power).c_str(), nullptr);
    return t;
  }();
  for (std::size_t i = 0; i < kSuffixes.size(); ++i)
    if (num >= thresholds[i]) return FormatFixed(num / thresholds[i], 3, false, culture) + kSuffixes[i].text;
  if (num >= 1000) return FormatFixed(num, 0, true, culture);
  return FormatFixed(num, 0, false, culture);
}

std::string Currency::MPSFormatAdding(double num) { return "+" + KiloFormat(num) + "/s"; }
