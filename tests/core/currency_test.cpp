// The money texts against the formatter they replaced (the text-based path, with the suffix
// search as it stood kept here): the texts are what the player reads and what tests and scenarios
// compare, so they must not move by a byte.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/currency.h"

namespace {

// ---- The reference: the text-based formatter the integer path replaced ----
std::string RefFormatFixed(double value, int decimals, bool groups, const CultureInfo& culture) {
  return Currency::FormatFixedFromText(value, decimals, groups, culture);
}

const char* const kRefSuffixes[] = {"bh", "bg", "bf", "be", "bd", "bc", "bb", "ba", "az", "ay", "ax", "aw", "av",
                                    "au", "at", "as", "ar", "aq", "ap", "ao", "an", "am", "al", "ak", "aj", "ai",
                                    "ah", "ag", "af", "ae", "ad", "ac", "ab", "aa", "T",  "B",  "M"};

std::string RefKiloFormat(double num, const CultureInfo& culture) {
  for (int i = 0; i < 37; ++i) {
    const double threshold = std::strtod(fmt::format("1e{}", 114 - 3 * i).c_str(), nullptr);
    if (num >= threshold) return RefFormatFixed(num / threshold, 3, false, culture) + kRefSuffixes[i];
  }
  if (num >= 1000) return RefFormatFixed(num, 0, true, culture);
  return RefFormatFixed(num, 0, false, culture);
}

// ---- Inputs ----
std::vector<CultureInfo> Cultures() {
  return {CultureInfo::InvariantCulture(),
          {"de-DE", ".", ","},
          {"fr-FR", "\u202f", ","},  // a separator of several bytes
          {"xx", "", "."},           // no group separator at all
          {"yy", "'", "::"}};
}

// Values at and around every place a text can change: each power of ten and each suffix's
// threshold (one step below, at, above), the halves of the third decimal and of whole numbers,
// the 15-digit rounding of the printer (ties included: 1 + 2^-15 has a 5 as its 16th digit).
std::vector<double> EdgeValues() {
  std::vector<double> v = {0.0,
                           -0.0,
                           1,
                           0.5,
                           1.5,
                           2.5,
                           999.5,
                           999.4999999999999,
                           999999.5,
                           1.0005,
                           1.0004999999999999,
                           9.9995,
                           99.9995,
                           999.9995,
                           999.99949999999,
                           1 + std::ldexp(1.0, -15),
                           3 + std::ldexp(1.0, -15),
                           1 + std::ldexp(1.0, -52),
                           1 - std::ldexp(1.0, -53),
                           123456789012345.6,
                           25356286023225.25,  // a tie at the 16th digit, rounded to even, decides the 2nd decimal
                           999999999999999.9,
                           4503599627370495.5,
                           9007199254740993.0,
                           1e-8,
                           9.99999999999999e-9,
                           1e-300,
                           5e-324,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::lowest(),
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  for (int p = -12; p <= 125; ++p) {
    const double power = std::strtod(fmt::format("1e{}", p).c_str(), nullptr);
    for (const double f : {1.0, 0.9995, 0.99995, 1.0005, 1.00049999, 1.0004999999999, 1.2345, 5.0, 9.9995, 999.9995, 999.99949})
      for (const double x : {power * f, std::nextafter(power * f, 0.0), std::nextafter(power * f, HUGE_VAL)}) {
        v.push_back(x);
        v.push_back(-x);
      }
  }
  return v;
}

TEST(CurrencyAgainstReference, FixedPlacesOverEdgesDecimalsAndCultures) {
  const std::vector<double> values = EdgeValues();
  for (const CultureInfo& culture : Cultures())
    for (int decimals = -3; decimals <= 6; ++decimals)
      for (const bool groups : {false, true})
        for (const double x : values)
          ASSERT_EQ(Currency::FormatFixed(x, decimals, groups, culture), RefFormatFixed(x, decimals, groups, culture))
              << fmt::format("{:.17g} decimals {} groups {} culture '{}'", x, decimals, groups, culture.name);
}

TEST(CurrencyAgainstReference, ShortFormOverEdgesAndCultures) {
  const std::vector<double> values = EdgeValues();
  for (const CultureInfo& culture : Cultures())
    for (const double x : values)
      ASSERT_EQ(Currency::KiloFormat(x, culture), RefKiloFormat(x, culture)) << fmt::format("{:.17g} '{}'", x, culture.name);
}

// Random doubles: spread evenly over the orders of magnitude money reaches (and some below and
// above), over whole raw bit patterns, and over sums like a wallet's after many payouts.
TEST(CurrencyAgainstReference, RandomValues) {
  std::mt19937_64 rng(20261228);
  std::uniform_real_distribution<double> exponent(-12, 130);
  std::uniform_int_distribution<int> places(-2, 5);
  const std::vector<CultureInfo> cultures = Cultures();
  const CultureInfo& invariant = cultures[0];
  const CultureInfo& german = cultures[1];
  double wallet = 0;
  for (int i = 0; i < 300000; ++i) {
    double x = std::pow(10.0, exponent(rng));
    if (i % 2) x = -x;
    if (i % 7 == 0) x = std::bit_cast<double>(rng());
    if (i % 11 == 0) x = std::round(x);
    if (i % 13 == 0) x = wallet += std::pow(10.0, exponent(rng) / 10);
    const CultureInfo& culture = i % 3 ? invariant : german;
    ASSERT_EQ(Currency::KiloFormat(x, culture), RefKiloFormat(x, culture)) << fmt::format("{:.17g}", x);
    const int decimals = places(rng);
    const bool groups = i % 5 != 0;
    ASSERT_EQ(Currency::FormatFixed(x, decimals, groups, culture), RefFormatFixed(x, decimals, groups, culture))
        << fmt::format("{:.17g} decimals {}", x, decimals);
  }
}

// ---- The span a short text holds over ----

// A point a little beyond a span's edge, by far more than the span is drawn in.
double Beyond(double edge, double direction) { return edge + direction * std::max(std::fabs(edge) * 1e-10, 1e-300); }

void CheckSpan(double x, const CultureInfo& culture) {
  const Currency::KiloSpan span = Currency::KiloFormatSpan(x, culture);
  const std::string text = RefKiloFormat(x, culture);
  const std::string where = fmt::format("{:.17g} '{}' span [{:.17g}, {:.17g}]", x, culture.name, span.low, span.high);
  ASSERT_EQ(span.text, text) << where;
  if (!(x > 0) || !std::isfinite(x)) {
    // Zero, negative and non-finite values are kept by their value alone (bit for bit).
    ASSERT_TRUE(std::bit_cast<std::uint64_t>(span.low) == std::bit_cast<std::uint64_t>(x) &&
                std::bit_cast<std::uint64_t>(span.high) == std::bit_cast<std::uint64_t>(x))
        << where;
    return;
  }
  ASSERT_TRUE(span.low <= x && x <= span.high) << where;
  // Every suffix's text holds over a span (up to a thousand of the last suffix); whole numbers are
  // kept by value.
  if (x >= 1e6 && x < 1e117) {
    ASSERT_LT(span.low, span.high) << where;
  }
  if (span.low == span.high) return;
  // Both edges and points between them show the same text.
  for (const double inside : {span.low, span.high, std::nextafter(span.low, HUGE_VAL), std::nextafter(span.high, 0.0),
                              span.low + (x - span.low) / 3, x + (span.high - x) / 3})
    ASSERT_EQ(RefKiloFormat(inside, culture), text) << where << fmt::format(" at {:.17g}", inside);
  // Just beyond each edge the text differs, but below a "0" (every smaller value shows it too).
  if (text != "0") {
    ASSERT_NE(RefKiloFormat(Beyond(span.low, -1), culture), text) << where;
  }
  ASSERT_NE(RefKiloFormat(Beyond(span.high, 1), culture), text) << where;
}

TEST(CurrencyKiloSpan, HoldsItsTextUpToNearItsEdges) {
  const std::vector<CultureInfo> cultures = Cultures();
  std::vector<double> values = EdgeValues();
  // Every suffix's first and last text, and a rounding tie of the third decimal in each.
  for (int p = 6; p <= 114; p += 3) {
    const double threshold = std::strtod(fmt::format("1e{}", p).c_str(), nullptr);
    for (const double f : {1.0, 1.0005, 1.2345, 999.9994, 999.9995, 999.99999})
      values.push_back(threshold * f);
    values.push_back(std::nextafter(threshold, 0.0));
  }
  for (const double x : {0.4, 0.5, 0.6, 1e-9, 999.49, 999.5, 1000.0, 1000.5, 999999.4, 1e300, 5e130})
    values.push_back(x);
  for (const CultureInfo& culture : {cultures[0], cultures[2]})
    for (const double x : values) CheckSpan(x, culture);
}

TEST(CurrencyKiloSpan, GrowingWalletAndRandomValues) {
  std::mt19937_64 rng(77);
  std::uniform_real_distribution<double> exponent(-3, 120);
  const CultureInfo& culture = CultureInfo::InvariantCulture();
  double wallet = 100;
  for (int i = 0; i < 20000; ++i) {
    wallet += wallet * 0.0004 + 1;
    CheckSpan(wallet, culture);
    CheckSpan(std::pow(10.0, exponent(rng)), culture);
  }
}

// The label's keeper gives KiloFormat's text for whatever it is asked, in order: growing, falling
// back, jumping across suffixes, odd values, and a culture change with the value unchanged.
TEST(CurrencyKiloSpan, KeeperGivesTheFormatterText) {
  KiloFormatted label;
  double wallet = 0;
  std::vector<double> asked;
  for (int i = 0; i < 3000; ++i) asked.push_back(wallet += 1 + wallet * 0.01);
  for (const double x : {1e9, 999.4, 999.6, 0.0, -5.0, std::numeric_limits<double>::quiet_NaN(), 1e200, 1e200,
                         std::numeric_limits<double>::infinity(), 12345678.0, 12345678.0})
    asked.push_back(x);
  for (const double x : asked) ASSERT_EQ(label.Of(x), Currency::KiloFormat(x)) << fmt::format("{:.17g}", x);

  const CultureInfo before = CultureInfo::CurrentCulture();
  CultureInfo::SetCurrentCulture({"de-DE", ".", ","});
  EXPECT_EQ(label.Of(12345678.0), "12,346M");
  EXPECT_EQ(label.Of(5000.0), "5.000");
  CultureInfo::SetCurrentCulture(before);
  EXPECT_EQ(label.Of(5000.0), "5,000");
}

}  // namespace
