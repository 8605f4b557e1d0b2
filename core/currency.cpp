#include "core/currency.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/decimal_digits.h"

namespace {
struct Suffix {
  double threshold;  // the double nearest to its power of ten, as the compiler reads a decimal literal
  const char* text;
};

// From the bottom up: a number takes the suffix of the highest threshold it reaches.
constexpr std::array<Suffix, 37> kSuffixes{{
    {1e6, "M"},    {1e9, "B"},    {1e12, "T"},   {1e15, "aa"},  {1e18, "ab"},  {1e21, "ac"},  {1e24, "ad"},  {1e27, "ae"},
    {1e30, "af"},  {1e33, "ag"},  {1e36, "ah"},  {1e39, "ai"},  {1e42, "aj"},  {1e45, "ak"},  {1e48, "al"},  {1e51, "am"},
    {1e54, "an"},  {1e57, "ao"},  {1e60, "ap"},  {1e63, "aq"},  {1e66, "ar"},  {1e69, "as"},  {1e72, "at"},  {1e75, "au"},
    {1e78, "av"},  {1e81, "aw"},  {1e84, "ax"},  {1e87, "ay"},  {1e90, "az"},  {1e93, "ba"},  {1e96, "bb"},  {1e99, "bc"},
    {1e102, "bd"}, {1e105, "be"}, {1e108, "bf"}, {1e111, "bg"}, {1e114, "bh"},
}};

}  // namespace

std::string Currency::FormatFixedFromText(double value, int decimals, bool groups, const CultureInfo& culture) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  const bool negative = std::signbit(value);

  // 15 significant digits, as the display formats take from a double ("d.dddddddddddddde+XX",
  // correctly rounded).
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

namespace {

// ---- The exact integer path ----
// A finite double is m * 2^e2 exactly, so its 15 significant digits (the correctly rounded
// round(v * 10^(14 - E)), ties to even as the library rounds) come from one 128-bit product and
// shift while that product fits: magnitudes from 1e-8 up to 1e15, which is every money text but
// the very largest.

using u128 = unsigned __int128;

constexpr std::array<u128, 23> kPow10 = [] {
  std::array<u128, 23> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();
constexpr std::uint64_t kP14 = 100000000000000ULL;  // 10^14
constexpr std::uint64_t kP15 = 1000000000000000ULL;  // 10^15

// round(m * 2^e2 * 10^k), ties to even; k in [0, 22], -e2 in [1, 127].
std::uint64_t ScaledRound(std::uint64_t m, int e2, int k) {
  const u128 product = static_cast<u128>(m) * kPow10[static_cast<std::size_t>(k)];
  const int shift = -e2;
  const u128 whole = product >> shift;
  const u128 rest = product - (whole << shift);
  const u128 half = static_cast<u128>(1) << (shift - 1);
  std::uint64_t n = static_cast<std::uint64_t>(whole);
  if (rest > half || (rest == half && (n & 1))) ++n;
  return n;
}

// v's 15 significant digits as an integer in [10^14, 10^15) and its decimal exponent, for
// v = |value| in [1e-8, 1e15); false outside.
[[gnu::always_inline]] inline bool SignificantDigits(double v, std::uint64_t& n, int& exponent) {
  if (!(v >= 1e-8 && v < 1e15)) return false;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
  const int biased = static_cast<int>(bits >> 52);
  const std::uint64_t m = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
  const int e2 = biased - 1075;
  const int binary = biased - 1023;  // floor(log2 v)
  // floor(binary * log10(2)) (78913 / 2^18 is log10(2) close enough for |binary| < 1,000): the
  // decimal exponent or one below it; the loop below settles it either way.
  int e = (binary * 78913) >> 18;
  for (int tries = 0; tries < 3; ++tries) {
    const int k = 14 - e;
    if (k < 0 || k > 22 || e2 >= 0) return false;
    const std::uint64_t r = ScaledRound(m, e2, k);
    if (r > kP15) {
      ++e;
    } else if (r == kP15) {
      // Rounded up to the next power of ten: its digits are 1 and zeros.
      n = kP14;
      exponent = e + 1;
      return true;
    } else if (r < kP14) {
      --e;
    } else {
      n = r;
      exponent = e;
      return true;
    }
  }
  return false;
}

constexpr std::size_t kFastBuffer = 128;

// The number FormatFixed shows for v = |value| >= 0, as an integer count of 10^-decimals: the
// digits of `scaled`, then `zeros` zeros. false when the value needs the general path.
[[gnu::always_inline]] inline bool ShownNumber(double v, int decimals, std::uint64_t& scaled, int& zeros) {
  scaled = 0;
  zeros = 0;
  if (v != 0) {
    std::uint64_t n = 0;
    int exponent = 0;
    if (!SignificantDigits(v, n, exponent)) return false;
    const int keep = exponent + 1 + decimals;  // significant digits kept
    if (keep >= 15) {
      scaled = n;
      zeros = keep - 15;
    } else if (keep >= 0) {
      const std::uint64_t unit = static_cast<std::uint64_t>(kPow10[static_cast<std::size_t>(15 - keep)]);
      scaled = n / unit;
      // Half away from zero on the first dropped digit.
      if (n % unit >= unit / 2) ++scaled;
    }
  }
  if (decimals < 0 && scaled != 0) zeros -= decimals;  // places before the point are zeros
  return true;
}

// Separators short enough for the fast buffer.
bool FastSeparators(const CultureInfo& culture) {
  return culture.numberGroupSeparator.size() <= 4 && culture.numberDecimalSeparator.size() <= 8;
}

// The text of a shown number (ShownNumber's `scaled` and `zeros`) into `out` (kFastBuffer bytes).
std::size_t WriteShown(char* out, bool negative, std::uint64_t scaled, int zeros, int decimals, bool groups,
                       const CultureInfo& culture) {
  const std::string& groupSep = culture.numberGroupSeparator;
  const std::string& pointSep = culture.numberDecimalSeparator;
  char digits[48];
  char* const digitsEnd = digits + sizeof digits;
  const int digitCount = decimal_digits::Count(scaled);
  char* const first = digitsEnd - zeros - digitCount;
  decimal_digits::Put(scaled, digitCount, first);
  for (char* z = digitsEnd - zeros; z < digitsEnd; ++z) *z = '0';
  const int count = static_cast<int>(digitsEnd - first);
  const int fraction = std::max(decimals, 0);

  char* p = out;
  if (negative && scaled != 0) *p++ = '-';
  // Whole digits: all but the last `fraction`; none shows as "0".
  const int whole = count - fraction;
  if (whole <= 0) {
    *p++ = '0';
  } else {
    const bool grouped = groups && !groupSep.empty() && whole > 3;
    const int lead = whole % 3 == 0 ? 3 : whole % 3;
    for (int i = 0; i < lead; ++i) *p++ = first[i];
    for (int i = lead; i < whole; i += 3) {
      if (grouped)
        for (const char c : groupSep) *p++ = c;
      std::memcpy(p, first + i, 3);
      p += 3;
    }
  }
  if (decimals > 0) {
    for (const char c : pointSep) *p++ = c;
    for (int j = whole; j < 0; ++j) *p++ = '0';
    for (const char* d = first + std::max(whole, 0); d < digitsEnd; ++d) *p++ = *d;
  }
  return static_cast<std::size_t>(p - out);
}

// FormatFixed's text into `out` (kFastBuffer bytes) by the integer path; 0 when the value or
// the arguments need the general path.
std::size_t FormatFixedFast(char* out, double value, int decimals, bool groups, const CultureInfo& culture) {
  if (decimals < -15 || decimals > 15 || !FastSeparators(culture)) return 0;
  std::uint64_t scaled = 0;
  int zeros = 0;
  if (!ShownNumber(std::fabs(value), decimals, scaled, zeros)) return 0;
  return WriteShown(out, std::signbit(value), scaled, zeros, decimals, groups, culture);
}

}  // namespace

std::string Currency::FormatFixed(double value, int decimals, bool groups, const CultureInfo& culture) {
  char out[kFastBuffer];
  if (const std::size_t n = FormatFixedFast(out, value, decimals, groups, culture)) return std::string(out, n);
  return Currency::FormatFixedFromText(value, decimals, groups, culture);
}

std::string Currency::KiloFormat(double num) { return KiloFormat(num, CultureInfo::CurrentCulture()); }

namespace {


// The suffix a number takes; -1 below the first threshold.
int SuffixIndex(double num) {
  if (!(num >= kSuffixes[0].threshold)) return -1;
  // From the binary exponent the decimal one, or one below it; then settled against the table.
  const int binary = static_cast<int>(std::bit_cast<std::uint64_t>(num) >> 52) - 1023;
  int i = std::clamp((((binary * 78913) >> 18) - 6) / 3, 0, static_cast<int>(kSuffixes.size()) - 1);
  while (i + 1 < static_cast<int>(kSuffixes.size()) && kSuffixes[static_cast<std::size_t>(i) + 1].threshold <= num) ++i;
  while (kSuffixes[static_cast<std::size_t>(i)].threshold > num) --i;
  return i;
}

// What a short text with a suffix is made of: its band (the suffix index) and the number shown
// there. Within a band the text is a function of
// the shown number alone, and the shown number never falls as the value grows.
struct KiloKey {
  int band = 0;
  std::uint64_t scaled = 0;
  int zeros = 0;
  bool operator==(const KiloKey&) const = default;
};

// The key of a positive finite value in suffix band `band`; false where the text needs the
// general path.
bool KeyIn(int band, double num, KiloKey& key) {
  key.band = band;
  return ShownNumber(num / kSuffixes[static_cast<std::size_t>(band)].threshold, 3, key.scaled, key.zeros);
}

}  // namespace

std::string Currency::KiloFormat(double num, const CultureInfo& culture) {
  if (const int i = SuffixIndex(num); i >= 0) {
    const double scaled = num / kSuffixes[static_cast<std::size_t>(i)].threshold;
    std::string text = FormatFixed(scaled, 3, false, culture);
    text += kSuffixes[static_cast<std::size_t>(i)].text;
    return text;
  }
  return FormatFixed(num, 0, num >= 1000, culture);
}

Currency::KiloSpan Currency::KiloFormatSpan(double num, const CultureInfo& culture) {
  KiloKey key;
  // Below the suffixes the text moves with every whole unit: not worth the edges' work.
  if (!(num >= kSuffixes[0].threshold) || !std::isfinite(num) || !FastSeparators(culture) || !KeyIn(SuffixIndex(num), num, key) ||
      key.zeros != 0)
    return {KiloFormat(num, culture), num, num};
  // The text as KiloFormat writes it from the same shown number.
  char out[kFastBuffer];
  const std::size_t band = static_cast<std::size_t>(key.band);
  const std::size_t n = WriteShown(out, false, key.scaled, 0, 3, false, culture);
  KiloSpan span{std::string(out, n), num, num};
  span.text += kSuffixes[band].text;

  // The band's own limits, and the edges of the shown number's rounding there drawn in a little
  // (the 15-digit rounding and the arithmetic move them by far less): candidates, each kept only
  // when it gives the same key. The key never falls as the value grows, so every value between
  // two that give it gives it too.
  const double bandLow = kSuffixes[band].threshold;
  const double next = band + 1 < kSuffixes.size() ? kSuffixes[band + 1].threshold : std::numeric_limits<double>::infinity();
  const double unit = kSuffixes[band].threshold / 1000;
  constexpr double kInside = 1e-12;
  const double shown = static_cast<double>(key.scaled);
  const double low = std::max(bandLow, (shown - 0.5) * (1 + kInside) * unit);
  double high = (shown + 0.5) * (1 - kInside) * unit;
  if (high >= next) high = std::nextafter(next, 0.0);
  KiloKey edge;
  if (low <= num && KeyIn(key.band, low, edge) && edge == key) span.low = low;
  if (high >= num && KeyIn(key.band, high, edge) && edge == key) span.high = high;
  return span;
}

const std::string& KiloFormatted::Of(double num) {
  const unsigned culture = CultureInfo::CurrentRevision();
  if (num >= low_ && num <= high_ && culture == culture_) return text_;
  Currency::KiloSpan span = Currency::KiloFormatSpan(num, CultureInfo::CurrentCulture());
  text_ = std::move(span.text);
  low_ = span.low;
  high_ = span.high;
  culture_ = culture;
  return text_;
}

std::string Currency::MPSFormatAdding(double num) { return "+" + KiloFormat(num) + "/s"; }
