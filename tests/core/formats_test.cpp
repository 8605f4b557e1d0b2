/*
 * Tables of inputs and expected texts for money, countdowns and parsed lists. Money passes through
 * a choice of format by size, then rounding, then the culture's separators. Invalid text is
 * handled differently by each parser: pairs fall back to zero, integer lists throw, and string
 * lists keep empty pieces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/currency.h"
#include "core/format_utils.h"
#include "core/time_utils.h"

namespace {

struct MoneyCase {
  double value;
  const char* text;
};

// The format is chosen from the unrounded value: below 1000 plain digits, below a million grouped
// digits, and from there three decimals with a suffix. So 999.6 gives "1000" without a separator.
// Negative amounts get neither groups nor suffix, and amounts beyond the last suffix just grow
// more digits.
TEST(Currency, KiloFormatTable) {
  const MoneyCase cases[] = {
      {0, "0"},
      {999, "999"},
      {999.4, "999"},
      {999.6, "1000"},
      {0.5, "1"},  // halves away from zero
      {2.5, "3"},
      {1000, "1,000"},
      {999999, "999,999"},
      {999999.5, "1,000,000"},  // still below one million: the whole-number format rounds it
      {123456.7, "123,457"},
      {1e6, "1.000M"},
      {1234567, "1.235M"},
      {1234500, "1.235M"},  // half away from zero at the third decimal
      {999999000, "999.999M"},
      {999999999, "1000.000M"},  // rounds up without moving to B
      {1e9, "1.000B"},
      {2.5e12, "2.500T"},
      {1e15, "1.000aa"},
      {123.4567e15, "123.457aa"},
      {1e117, "1000.000bh"},
      {5e120, "5000000.000bh"},
      {-5000, "-5000"},
      {-5e9, "-5000000000"},
      {-0.4, "0"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(Currency::KiloFormat(c.value, CultureInfo::InvariantCulture()), c.text) << c.value;
}

TEST(Currency, EverySuffixFromItsThreshold) {
  // The order matters, since each entry stands for a threshold 1000 times the one before: M is 1e6
  // and bh, the 37th, is 1e114.
  const char* suffixes[] = {"M",  "B",  "T",  "aa", "ab", "ac", "ad", "ae", "af", "ag", "ah", "ai", "aj",
                            "ak", "al", "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av", "aw",
                            "ax", "ay", "az", "ba", "bb", "bc", "bd", "be", "bf", "bg", "bh"};
  int power = 6;
  for (const char* suffix : suffixes) {
    // Parsing the text gives the double nearest to the power of ten; repeated multiplication could
    // drift just below the threshold and select the previous suffix.
    const double threshold = std::stod("1e" + std::to_string(power));
    EXPECT_EQ(Currency::KiloFormat(threshold, CultureInfo::InvariantCulture()), std::string("1.000") + suffix) << power;
    // 999.9994 is close to the top of the range yet still rounds down to 999.999, so the suffix
    // must hold up to there.
    EXPECT_EQ(Currency::KiloFormat(threshold * 999.9994, CultureInfo::InvariantCulture()), std::string("999.999") + suffix)
        << power;
    power += 3;
  }
}

TEST(Currency, FixedPlacesRoundCarryAndSign) {
  // After the name come the group separator and the decimal separator, the reverse of the
  // invariant culture's symbols.
  const CultureInfo german{"de-DE", ".", ","};
  struct Case {
    double value;
    int decimals;
    bool groups;
    const char* text;
  } cases[] = {
      {9.9995, 3, false, "10.000"},        // the carry runs through every digit
      {999999.995, 2, true, "1,000,000.00"},  // and adds a group
      {0.0004, 3, false, "0.000"},
      {0.0005, 3, false, "0.001"},
      {-0.0004, 3, false, "0.000"},  // no sign on a shown zero
      {-0.0005, 3, false, "-0.001"},
      {-0.0, 2, false, "0.00"},
      {1e-300, 2, false, "0.00"},
      {12.5, 0, false, "13"},
      {0.05, 1, false, "0.1"},
      {1234.5, 2, true, "1,234.50"},
      {12345, -2, true, "12,300"},  // places before the point
      {1e20, 0, false, "100000000000000000000"},
      {std::numeric_limits<double>::infinity(), 2, false, "Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(Currency::FormatFixed(c.value, c.decimals, c.groups, CultureInfo::InvariantCulture()), c.text) << c.value;
  EXPECT_EQ(Currency::FormatFixed(1234567.891, 2, true, german), "1.234.567,89");
}

TEST(Currency, UsesTheCulturesSymbols) {
  const CultureInfo german{"de-DE", ".", ","};
  // The comma here is the decimal separator, 1.235 million, while the point in the next result
  // separates thousands.
  EXPECT_EQ(Currency::KiloFormat(1234567, german), "1,235M");
  EXPECT_EQ(Currency::KiloFormat(123456, german), "123.456");
  EXPECT_EQ(Currency::KiloFormat(12, german), "12");
}

TEST(Currency, IncomeLabel) {
  // MPSFormatAdding takes no culture and uses the current one, so it has to be set before the
  // calls.
  CultureInfo::SetCurrentCulture({"en-US", ",", "."});
  EXPECT_EQ(Currency::MPSFormatAdding(2500), "+2,500/s");
  EXPECT_EQ(Currency::MPSFormatAdding(3e6), "+3.000M/s");
}

struct DurationCase {
  double seconds;
  const char* clock;
  const char* units;
};

// Fractions are cut, not rounded, and a time under one whole second gives empty text. The clock
// form starts at the largest unit in use and keeps zeros after it; the unit form drops seconds
// once there are minutes, so 3725 s, or 3600 + 120 + 5, gives "01:02:05" and "1h 2m".
TEST(TimeUtils, CountdownTexts) {
  const DurationCase cases[] = {
      {3725, "01:02:05", "1h 2m"},
      {59, "59", "59s"},
      {45, "45", "45s"},
      {5, "05", "05s"},
      {5.9, "05", "05s"},
      {60, "01:00", "1m"},
      {3600, "01:00:00", "1h 0m"},
      {86400 + 3600 + 60 + 1, "01:01:01:01", "1d 1h 1m"},
      {86400 * 12 + 5, "12:00:00:05", "12d 0h 0m"},
      {0, "", ""},
      {0.9, "", ""},
      {-30, "", ""},
      {std::numeric_limits<double>::quiet_NaN(), "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimeUtils::ToSimpleZString(c.seconds), c.clock) << c.seconds;
    EXPECT_EQ(TimeUtils::ToSimpleZStringFormat2(c.seconds), c.units) << c.seconds;
    // A countdown re-formats only when its whole seconds change: they must give the same text.
    EXPECT_EQ(TimeUtils::ToSimpleZString(static_cast<double>(TimeUtils::WholeSeconds(c.seconds))), c.clock) << c.seconds;
  }
  // Only the hours left after whole days are shown: 26 - 24 = 2.
  EXPECT_EQ(TimeUtils::SecondToHour(26 * 3600.f), "2");
  EXPECT_EQ(TimeUtils::SecondToHour(59.f), "0");
}

TEST(FormatUtils, Pairs) {
  struct Case {
    const char* text;
    float x, y;
  } cases[] = {{"3:5", 3, 5}, {"3;5", 3, 5}, {"1.5:-2.25", 1.5f, -2.25f}, {"3:5:7", 0, 0}, {"", 0, 0},
               {"7", 0, 0},   {"a:b", 0, 0}, {"3,5:1", 0, 0}};
  // A pair needs exactly two numbers split by a colon or semicolon, with a point for decimals.
  // Anything else yields (0, 0), which a caller cannot tell from a real zero pair.
  for (const auto& c : cases) {
    const engine::Vec2 v = FormatUtils::StringToVector2(c.text);
    EXPECT_FLOAT_EQ(v.x, c.x) << c.text;
    EXPECT_FLOAT_EQ(v.y, c.y) << c.text;
  }
}

TEST(FormatUtils, Lists) {
  EXPECT_EQ(FormatUtils::StringToListInt("1:20:-3"), (std::vector<int>{1, 20, -3}));
  EXPECT_THROW(FormatUtils::StringToListInt("1::3"), std::invalid_argument);
  EXPECT_THROW(FormatUtils::StringToListInt("1:x"), std::invalid_argument);
  // A number too large for int is also reported as invalid_argument, not as the out_of_range that
  // std::stoi would throw.
  EXPECT_THROW(FormatUtils::StringToListInt("99999999999"), std::invalid_argument);
  EXPECT_EQ(FormatUtils::StringToListString("a::b"), (std::vector<std::string>{"a", "", "b"}));
  // Empty text still gives one empty item, so the list is not empty.
  EXPECT_EQ(FormatUtils::StringToListString(""), (std::vector<std::string>{""}));
}

}  // namespace
