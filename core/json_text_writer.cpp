#include "core/json_text_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
std::uint64_t EscapeBits(const char* p) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return ((w - kOnes * 0x20) | ((w ^ (kOnes * '"')) - kOnes) | ((w ^ (kOnes * '\\')) - kOnes) | w) & kHigh;
}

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

}  // namespace

void JsonTextWriter::AppendDouble(double value, std::string& out) {
  char text[40];
  const auto res = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
  LayOutNumber({text, static_cast<std::size_t>(res.ptr - text)}, out);
}

// The float's shortest text names a double whose own shortest digits are the same ones (the text
// has at most nine significant digits), so that text is laid out directly.
void JsonTextWriter::AppendFloat(float value, std::string& out) {
  char text[64];
  const auto res = std::to_chars(text, text + sizeof text, value);
  LayOutNumber({text, static_cast<std::size_t>(res.ptr - text)}, out);
}

void JsonTextWriter::AppendString(std::string_view text, std::string& out) {
  out += '"';
  // Runs that need no escaping (most of a save's text) go in with one append each.
  std::size_t run = 0;
  const auto flush = [&](std::size_t end) {
    if (end > run) out.append(text.data() + run, end - run);
  };
  for (std::size_t i = 0; i < text.size();) {
    while (i + 16 <= text.size() && (EscapeBits(text.data() + i) | EscapeBits(text.data() + i + 8)) == 0) i += 16;
    if (i + 8 <= text.size() && EscapeBits(text.data() + i) == 0) i += 8;
    while (i < text.size() && kPlain[static_cast<unsigned char>(text[i])]) ++i;
    if (i == text.size()) break;
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      if (const std::size_t n = Utf8SequenceLength(text, i)) {
        i += n;
        continue;
      }
    }
    flush(i);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          out += "\xEF\xBF\xBD";  // U+FFFD for a broken byte
        }
    }
    ++i;
    run = i;
  }
  flush(text.size());
  out += '"';
}
