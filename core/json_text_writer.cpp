#include "core/json_text_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdlib>
#include <cstring>

#include <fmt/format.h>

#include "core/decimal_digits.h"

namespace {

// Bytes written as they are: printable ASCII but the quote and the backslash.
constexpr auto kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  return plain;
}();

void Indent(int depth, std::string& out) { out.append(static_cast<std::size_t>(depth) * 2, ' '); }

// The high bit of each of the eight bytes at `p` that needs escaping (each that is not kPlain), or
// of some byte after it: zero exactly when all eight are plain. Tested a word at a time, since a
// save's strings are long runs of plain text (purchase receipts above all). While no byte has its
// high bit set, a byte below 0x20 borrows in w - 0x20, and a quote or a backslash is a zero byte of
// w ^ c that borrows in (w ^ c) - 1; a byte with its high bit set shows through `| w` itself.
// (As a template: the same for the four bytes of a 32-bit word.)
template <typename Word> Word EscapeBitsOf(const char* p) {
  constexpr Word kOnes = static_cast<Word>(~Word{0}) / 0xFF;
  constexpr Word kHigh = kOnes * 0x80;
  Word w;
  std::memcpy(&w, p, sizeof w);
  return ((w - kOnes * 0x20) | ((w ^ (kOnes * '"')) - kOnes) | ((w ^ (kOnes * '\\')) - kOnes) | w) & kHigh;
}
std::uint64_t EscapeBits(const char* p) { return EscapeBitsOf<std::uint64_t>(p); }

#if defined(__SSE2__)
// One bit for each of the sixteen bytes at `p` that needs a look: below 0x20 or above 0x7F (a
// signed compare takes both), the quote and the backslash.
unsigned EscapeBits16(const char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i flagged = _mm_or_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)),
                                       _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')),
                                                    _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))));
  return static_cast<unsigned>(_mm_movemask_epi8(flagged));
}
#endif

// Length of the valid UTF-8 sequence at text[i], or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  std::size_t n = 0;
  unsigned int cp = 0;
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) n = 2, cp = c & 0x1F;
  else if ((c & 0xF0) == 0xE0) n = 3, cp = c & 0x0F;
  else if ((c & 0xF8) == 0xF0) n = 4, cp = c & 0x07;
  else return 0;
  if (i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // No overlong forms, surrogates or values past U+10FFFF.
  if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return n;
}

}  // namespace

std::string JsonTextWriter::Write(const nlohmann::ordered_json& value) {
  std::string out;
  Write(value, out);
  return out;
}

void JsonTextWriter::Write(const nlohmann::ordered_json& value, std::string& out) { WriteValue(value, 0, out); }

void JsonTextWriter::WriteValue(const nlohmann::ordered_json& value, int depth, std::string& out) {
  using T = nlohmann::ordered_json::value_t;
  switch (value.type()) {
    case T::object: {
      if (value.empty()) {
        out += "{}";
        return;
      }
      out += "{\n";
      bool first = true;
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        Indent(depth + 1, out);
        AppendString(it.key(), out);
        out += ": ";
        WriteValue(it.value(), depth + 1, out);
      }
      out += '\n';
      Indent(depth, out);
      out += '}';
      return;
    }
    case T::array: {
      if (value.empty()) {
        out += "[]";
        return;
      }
      out += "[\n";
      bool first = true;
      for (const auto& item : value) {
        if (!first) out += ",\n";
        first = false;
        Indent(depth + 1, out);
        WriteValue(item, depth + 1, out);
      }
      out += '\n';
      Indent(depth, out);
      out += ']';
      return;
    }
    case T::string:
      AppendString(value.get_ref<const std::string&>(), out);
      return;
    case T::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case T::number_integer:
      out += std::to_string(value.get<std::int64_t>());
      return;
    case T::number_unsigned:
      out += std::to_string(value.get<std::uint64_t>());
      return;
    case T::number_float: {
      const double d = value.get<double>();
      if (std::isfinite(d)) {
        AppendDouble(d, out);
      } else {
        AppendString(std::isnan(d) ? "NaN" : (d > 0 ? "Infinity" : "-Infinity"), out);
      }
      return;
    }
    case T::null:
    case T::discarded:
    case T::binary:
      out += "null";
      return;
  }
}

std::string JsonTextWriter::FormatDouble(double value) {
  std::string out;
  AppendDouble(value, out);
  return out;
}

namespace {

using decimal_digits::kPairs;
using decimal_digits::kPowersOfTen;
constexpr auto DigitCount = decimal_digits::Count;
constexpr auto PutDigits = decimal_digits::Put;

template <std::size_t N> char* Put(char* to, const char (&text)[N]) {
  std::memcpy(to, text, N - 1);
  return to + N - 1;
}

// How many zeros came off the end of `digits`.
int DropTrailingZeros(std::uint64_t& digits) {
  int dropped = 0;
  for (; digits != 0 && digits % 10 == 0; digits /= 10) ++dropped;
  return dropped;
}

// The significant digits `digits` (no trailing zeros; 0 for zero) whose first digit has the
// decimal exponent `exponent`, laid out the way the platform's round-trip format does: plain
// notation for exponents -5 to 14, otherwise "d.dddE+XX" with at least two exponent digits.
// The digits are put where they go; the copies are of fixed sizes, within kNumberMost.
char* LayOutDecimal(bool negative, std::uint64_t digits, int exponent, char* o) {
  const int n = DigitCount(digits);
  const auto count = static_cast<std::size_t>(n);
  if (negative) *o++ = '-';
  if (exponent >= 15 || exponent < -4) {
    PutDigits(digits, n, o + 1);
    o[0] = o[1];
    if (count > 1) {
      o[1] = '.';
      o += count + 1;
    } else {
      o += 1;
    }
    *o++ = 'E';
    *o++ = exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    if (magnitude < 100) {
      std::memcpy(o, kPairs.data() + static_cast<std::size_t>(magnitude) * 2, 2);
      return o + 2;
    }
    PutDigits(static_cast<std::uint64_t>(magnitude), 3, o);
    return o + 3;
  }
  if (exponent < 0) {
    std::memcpy(o, "0.000", 5);  // "0." and the zeros after the point
    o += 1 - exponent;
    PutDigits(digits, n, o);
    return o + count;
  }
  const auto whole = static_cast<std::size_t>(exponent) + 1;  // digits before the point, at most 15
  PutDigits(digits, n, o);
  if (count <= whole) {
    std::memcpy(o + count, "000000000000000", 15);  // the zeros up to the point
    std::memcpy(o + whole, ".0", 2);
    return o + whole + 2;
  }
  std::memmove(o + whole + 1, o + whole, 16);  // the fraction (at most 16 digits) one on, for the point
  o[whole] = '.';
  return o + count + 1;
}

}  // namespace

// The shortest digits that read back as the value, the closest of them to it.
char* JsonTextWriter::PutDouble(double value, char* to) {
  if (value == 0) return std::signbit(value) ? Put(to, "-0.0") : Put(to, "0.0");
  const auto decimal = fmt::detail::dragonbox::to_decimal(value);
  std::uint64_t digits = decimal.significand;
  const int exponent = decimal.exponent + DropTrailingZeros(digits);
  return LayOutDecimal(std::signbit(value), digits, exponent + DigitCount(digits) - 1, to);
}

// The float's shortest text, as the platform writes it, names a double whose own shortest
// digits are that text's digits (it has at most nine significant digits), so those digits are
// laid out directly. That text is the shorter of the plain and the scientific forms (plain on a
// tie), and a whole number in plain form is written exactly ("67108872", not "67108870").
char* JsonTextWriter::PutFloat(float value, char* to) {
  if (value == 0) return std::signbit(value) ? Put(to, "-0.0") : Put(to, "0.0");
  const auto decimal = fmt::detail::dragonbox::to_decimal(value);
  std::uint64_t digits = decimal.significand;
  const int exponent = decimal.exponent + DropTrailingZeros(digits);
  const int n = DigitCount(digits);
  const int first = exponent + n - 1;  // the first digit's exponent
  // A whole number's plain text is its first + 1 digits; its scientific one (a float's exponent
  // has two digits) the digits, a point when more than one, "e+" and two digits.
  if (n <= first + 1 && first + 1 <= n + (n > 1 ? 1 : 0) + 4) {
    const auto whole = static_cast<std::uint64_t>(std::fabs(value));  // below 10^15 here
    digits = whole;
    DropTrailingZeros(digits);
    return LayOutDecimal(std::signbit(value), digits, DigitCount(whole) - 1, to);
  }
  return LayOutDecimal(std::signbit(value), digits, first, to);
}

char* JsonTextWriter::PutInt(std::int64_t value, char* to) {
  if (value < 0) *to++ = '-';
  // The magnitude in unsigned arithmetic, so the most negative value has one too.
  const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  // Most of a save's numbers are counts and identifiers below 10,000: their digits directly.
  if (magnitude < 10000) {
    const auto v = static_cast<std::uint32_t>(magnitude);
    const std::uint32_t high = v / 100, low = v % 100;
    const char* lowPair = kPairs.data() + low * 2;
    if (high == 0 && low < 10) {
      *to = static_cast<char>('0' + low);
      return to + 1;
    }
    if (high == 0) {
      std::memcpy(to, lowPair, 2);
      return to + 2;
    }
    if (high < 10) {
      *to++ = static_cast<char>('0' + high);
    } else {
      std::memcpy(to, kPairs.data() + high * 2, 2);
      to += 2;
    }
    std::memcpy(to, lowPair, 2);
    return to + 2;
  }
  const int n = DigitCount(magnitude);
  PutDigits(magnitude, n, to);
  return to + n;
}

void JsonTextWriter::AppendDouble(double value, std::string& out) {
  char text[kNumberMost];
  out.append(text, PutDouble(value, text));
}

void JsonTextWriter::AppendFloat(float value, std::string& out) {
  char text[kNumberMost];
  out.append(text, PutFloat(value, text));
}

void JsonTextWriter::AppendString(std::string_view text, std::string& out) {
  const std::size_t at = out.size();
  out.resize(at + StringMost(text.size()));
  out.resize(static_cast<std::size_t>(PutString(text, out.data() + at) - out.data()));
}

namespace {

// Where the first byte of the N at `p` that needs a look is; N when all are plain.
template <std::size_t N> std::size_t FirstToEscape(const char* p);
template <> std::size_t FirstToEscape<8>(const char* p) {
  const std::uint64_t bits = EscapeBits(p);
  return bits != 0 ? static_cast<std::size_t>(std::countr_zero(bits)) / 8 : 8;  // the lowest flagged is the first
}
#if defined(__SSE2__)
template <> std::size_t FirstToEscape<16>(const char* p) {
  const unsigned bits = EscapeBits16(p);
  return bits != 0 ? static_cast<std::size_t>(std::countr_zero(bits)) : 16;
}
#endif

// Copies the string's bytes from `p` to `o` N at a time while they are plain, up to the first
// that needs a look. With fewer than N left and the string's last N bytes plain, each of those
// already passed went out as it is, so the rest goes with them in one copy over their text.
// True when the whole string is out.
template <std::size_t N> bool CopyPlainBlocks(std::string_view text, const char*& p, char*& o) {
  const char* const end = text.data() + text.size();
  while (static_cast<std::size_t>(end - p) >= N) {
    const std::size_t plain = FirstToEscape<N>(p);
    std::memcpy(o, p, N);
    p += plain;
    o += plain;
    if (plain < N) return false;
  }
  if (p != end && text.size() >= N && FirstToEscape<N>(end - N) == N) {
    const auto back = static_cast<std::size_t>(p - (end - N));
    std::memcpy(o - back, end - N, N);
    o += N - back;
    return true;
  }
  return p == end;
}

}  // namespace

char* JsonTextWriter::PutString(std::string_view text, char* o) {
  *o++ = '"';
  const char* p = text.data();
  const char* const end = p + text.size();
  while (true) {
    // Sixteen or eight bytes at a time: most of a save's text needs no escaping.
#if defined(__SSE2__)
    if (CopyPlainBlocks<16>(text, p, o)) break;
#endif
    if (CopyPlainBlocks<8>(text, p, o)) break;
    // Four to seven left, in two words that may overlap.
    if (end - p >= 4 && end - p < 8 && (EscapeBitsOf<std::uint32_t>(p) | EscapeBitsOf<std::uint32_t>(end - 4)) == 0) {
      const auto left = static_cast<std::size_t>(end - p);
      std::memcpy(o, p, 4);
      std::memcpy(o + left - 4, end - 4, 4);
      o += left;
      break;
    }
    while (p != end && kPlain[static_cast<unsigned char>(*p)]) *o++ = *p++;
    if (p == end) break;
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 0x80) {
      const std::size_t n = Utf8SequenceLength(text, static_cast<std::size_t>(p - text.data()));
      if (n == 0) {
        o = Put(o, "\xEF\xBF\xBD");  // U+FFFD for a broken byte
        ++p;
        continue;
      }
      std::memcpy(o, p, n);
      o += n;
      p += n;
      continue;
    }
    switch (c) {
      case '"': o = Put(o, "\\\""); break;
      case '\\': o = Put(o, "\\\\"); break;
      case '\n': o = Put(o, "\\n"); break;
      case '\r': o = Put(o, "\\r"); break;
      case '\t': o = Put(o, "\\t"); break;
      case '\b': o = Put(o, "\\b"); break;
      case '\f': o = Put(o, "\\f"); break;
      default:  // the other control bytes
        o = Put(o, "\\u00");
        *o++ = "0123456789abcdef"[c >> 4];
        *o++ = "0123456789abcdef"[c & 0xF];
    }
    ++p;
  }
  *o++ = '"';
  return o;
}
