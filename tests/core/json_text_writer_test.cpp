#include "core/json_text_writer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The numbers' first writer, kept as the reference the faster one must match byte for byte: the
// platform's shortest text, re-laid out.
// A number as std::to_chars writes it ("-1.25e+07", "67108872", "0.0001"), laid out the way the
// platform's round-trip format does: plain notation for decimal exponents -5 to 14, otherwise
// "d.dddE+XX" with at least two exponent digits. Built in a stack buffer and appended once: a save
// writes thousands of these.
void LayOutNumber(std::string_view number, std::string& out) {
  const char* p = number.data();
  const char* const end = p + number.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  // Significant digits (no point, no leading or trailing zeros) and the decimal exponent of the
  // first of them; zero is the single digit 0 with exponent 0.
  char digits[64];
  std::size_t n = 0;
  int exponent = -1;  // of the first digit seen so far, counted from the point
  bool point = false;
  for (; p != end && *p != 'e'; ++p) {
    if (*p == '.') {
      point = true;
      continue;
    }
    if (n == 0 && *p == '0') {
      if (point) --exponent;
      continue;
    }
    if (!point && n > 0) ++exponent;
    if (n == 0 && !point) exponent = 0;
    if (n < sizeof digits) digits[n++] = *p;
  }
  if (n == 0) {
    digits[n++] = '0';
    exponent = 0;
  }
  while (n > 1 && digits[n - 1] == '0') --n;
  if (p != end) {  // 'e' and the written exponent
    ++p;
    bool exponentNegative = false;
    if (p != end && (*p == '-' || *p == '+')) exponentNegative = *p++ == '-';
    int written = 0;
    for (; p != end; ++p) written = written * 10 + (*p - '0');
    exponent += exponentNegative ? -written : written;
  }

  // Longest form: sign, "0.", 4 zeros and all the digits, or the digits, point and "E-308".
  char buf[sizeof digits + 16];
  char* o = buf;
  if (negative) *o++ = '-';
  const auto put = [&o](const char* from, std::size_t count) {
    std::memcpy(o, from, count);
    o += count;
  };
  if (exponent >= 15 || exponent < -4) {
    *o++ = digits[0];
    if (n > 1) {
      *o++ = '.';
      put(digits + 1, n - 1);
    }
    *o++ = 'E';
    *o++ = exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) *o++ = '0';
    o = std::to_chars(o, buf + sizeof buf, magnitude).ptr;
  } else if (exponent < 0) {
    *o++ = '0';
    *o++ = '.';
    for (int z = 0; z < -exponent - 1; ++z) *o++ = '0';
    put(digits, n);
  } else {
    const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
    if (n <= intDigits) {
      put(digits, n);
      for (std::size_t z = n; z < intDigits; ++z) *o++ = '0';
      *o++ = '.';
      *o++ = '0';
    } else {
      put(digits, intDigits);
      *o++ = '.';
      put(digits + intDigits, n - intDigits);
    }
  }
  out.append(buf, static_cast<std::size_t>(o - buf));
}

std::string ReferenceDouble(double value) {
  char text[40];
  const auto res = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
  std::string out;
  LayOutNumber({text, static_cast<std::size_t>(res.ptr - text)}, out);
  return out;
}

std::string ReferenceFloat(float value) {
  char text[64];
  const auto res = std::to_chars(text, text + sizeof text, value);
  std::string out;
  LayOutNumber({text, static_cast<std::size_t>(res.ptr - text)}, out);
  return out;
}


std::string Float(float v) {
  std::string out;
  JsonTextWriter::AppendFloat(v, out);
  return out;
}

template <typename T, typename Bits> T FromBits(Bits bits) {
  T v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Where the layout changes: powers of ten and their neighbours, the plain/scientific switch, the
// whole floats above 2^24 whose plain text is exact, the smallest and largest values.
std::vector<float> EdgeFloats() {
  std::vector<float> v = {0.1f, 0.05f, 1.f, 9.f, 10.f, 16777216.f, 16777217.f, 67108872.f, 123456.79f,
                          1e15f, 1e20f, 1.5e-5f, 1e-45f, 3.4028235e38f, 1.17549435e-38f, 0.3f, 2.5f};
  for (int e = -45; e <= 38; ++e) {
    const float p = std::pow(10.0f, static_cast<float>(e));
    for (float x : {p, std::nextafter(p, 0.f), std::nextafter(p, std::numeric_limits<float>::infinity()), 1.5f * p, 9.999999f * p, 12345678.f * p})
      if (std::isfinite(x)) v.push_back(x);
  }
  for (int b = 0; b < 128; ++b) {
    const float p = std::ldexp(1.0f, b - 64);
    v.insert(v.end(), {p, std::nextafter(p, 0.f), std::nextafter(p, std::numeric_limits<float>::infinity()), 3 * p});
  }
  return v;
}

TEST(JsonTextWriterNumbers, FloatsAreWrittenAsTheReferenceWritesThem) {
  std::vector<float> values = EdgeFloats();
  // A stride through every float's bits, and random ones.
  for (std::uint64_t bits = 0; bits < (1ull << 32); bits += 1999) values.push_back(FromBits<float>(static_cast<std::uint32_t>(bits)));
  std::mt19937 random(7);
  for (int i = 0; i < 200000; ++i) values.push_back(FromBits<float>(static_cast<std::uint32_t>(random())));
  int shown = 0;
  for (const float v : values) {
    for (const float x : {v, -v}) {
      if (!std::isfinite(x)) continue;
      const std::string want = ReferenceFloat(x);
      const std::string got = Float(x);
      if (got != want && shown++ < 10) ADD_FAILURE() << "float bits " << std::hex << FromBits<std::uint32_t>(x) << ": " << got << " != " << want;
    }
  }
  EXPECT_EQ(shown, 0);
}

TEST(JsonTextWriterNumbers, DoublesAreWrittenAsTheReferenceWritesThem) {
  std::vector<double> values = {0.0, 1.0, 0.1, 100, 1e15, 1e-5, 1e-4, 123456789012345.0, 1234567890123456.0,
                                1E+36, 4.5e27, 1.234567890123e25, 3.6e6, 5e-324, 2.2250738585072014e-308,
                                std::numeric_limits<double>::max(), 9007199254740993.0, 0.30000000000000004};
  for (int e = -324; e <= 308; ++e) {
    const double p = std::pow(10.0, e);
    for (double x : {p, std::nextafter(p, 0.0), std::nextafter(p, std::numeric_limits<double>::infinity()), 1.5 * p, 9.999999999999999 * p})
      if (std::isfinite(x) && x != 0) values.push_back(x);
  }
  std::mt19937_64 random(11);
  for (int i = 0; i < 300000; ++i) values.push_back(FromBits<double>(random()));
  // Values a save holds: money, times and counters.
  for (int i = 0; i < 100000; ++i) values.push_back(static_cast<double>(random() % 100000000) / 100.0);
  int shown = 0;
  for (const double v : values) {
    for (const double x : {v, -v}) {
      if (!std::isfinite(x)) continue;
      const std::string want = ReferenceDouble(x);
      const std::string got = JsonTextWriter::FormatDouble(x);
      if (got != want && shown++ < 10) ADD_FAILURE() << "double " << want << ": got " << got;
    }
  }
  EXPECT_EQ(shown, 0);
}

TEST(JsonTextWriterNumbers, IntegersAreWrittenAsToCharsWritesThem) {
  std::vector<std::int64_t> values = {0, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                                      std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  for (std::int64_t p = 1; p <= std::numeric_limits<std::int64_t>::max() / 10; p *= 10)
    for (std::int64_t x : {p - 1, p, p + 1, 10 * p - 1}) values.insert(values.end(), {x, -x});
  std::mt19937_64 random(3);
  for (int i = 0; i < 100000; ++i) values.push_back(static_cast<std::int64_t>(random() >> (random() % 64)));
  for (const std::int64_t v : values) {
    char want[24], got[JsonTextWriter::kNumberMost];
    const std::string_view expected(want, static_cast<std::size_t>(std::to_chars(want, want + sizeof want, v).ptr - want));
    const std::string_view written(got, static_cast<std::size_t>(JsonTextWriter::PutInt(v, got) - got));
    ASSERT_EQ(written, expected);
  }
}

}  // namespace
