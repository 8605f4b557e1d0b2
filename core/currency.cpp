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

std::string Group(const std::string& digits, const std::string& separator) {
  if (separator.empty() || digits.size() <= 3) return digits;
  std::string out;
  const std::size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  out.append(digits, 0, first);
  for (std::size_t i = first; i < digits.size(); i += 3) {
    out += separator;
    out.append(digits, i, 3);
  }
  return out;
}
}  // namespace

std::string Currency::FormatFixed(double value, int decimals, bool groups, const CultureInfo& culture) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  const bool negative = std::signbit(value);

  // 15 significant digits, as the display formats take from a double ("d.dddddddddddddde+XX",
  // correctly rounded); written on the stack, since labels are formatted often.
  char sci[40];
  const auto written = std::to_chars(sci, sci + sizeof sci - 1, std::fabs(value), std::chars_format::scientific, 14);
  *written.ptr = '\0';
  const char* e = std::find(sci, written.ptr, 'e');
  std::string digits(1, sci[0]);
  digits.append(sci + 2, static_cast<std::size_t>(e - (sci + 2)));
  int intDigits = std::atoi(e + 1) + 1;  // digits before the decimal point
  if (value == 0) intDigits = 1;

  // Round half away from zero at the wanted place.
  const int keep = intDigits + decimals;
  if (keep < 0) {
    digits = "0";
    intDigits = 1;
  } else if (keep < static_cast<int>(digits.size())) {
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
      int i = keep - 1;
      for (; i >= 0; --i) {
        if (digits[static_cast<std::size_t>(i)] == '9') {
          digits[static_cast<std::size_t>(i)] = '0';
        } else {
          ++digits[static_cast<std::size_t>(i)];
          break;
        }
      }
      if (i < 0) {
        digits.insert(digits.begin(), '1');
        ++intDigits;
      }
    }
  }

  std::string intPart, fracPart;
  if (intDigits <= 0) {
    intPart = "0";
    fracPart = std::string(static_cast<std::size_t>(-intDigits), '0') + digits;
  } else {
    const auto n = static_cast<std::size_t>(intDigits);
    if (digits.size() < n) digits.append(n - digits.size(), '0');
    intPart = digits.substr(0, n);
    fracPart = digits.substr(n);
  }
  fracPart.resize(static_cast<std::size_t>(std::max(decimals, 0)), '0');
  const auto nonZero = intPart.find_first_not_of('0');
  intPart = nonZero == std::string::npos ? "0" : intPart.substr(nonZero);

  const bool zero = intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos;
  std::string out = negative && !zero ? "-" : "";
  out += groups ? Group(intPart, culture.numberGroupSeparator) : intPart;
  if (decimals > 0) out += culture.numberDecimalSeparator + fracPart;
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
