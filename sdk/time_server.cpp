/*
 * Supplies UTC time from the device clock moved by an offset, or from a web server's reply, and
 * turns an HTTP date into seconds since 1970. LocalTimeServer posts its answer through the
 * engine's dispatcher, while WebTimeServer answers from the web request's callback once
 * ParseHttpDate has read the header. ParseHttpDate sorts the words of the date by their shape,
 * checks the ranges and leaves the day count to DaysFromCivil. Both servers need a running engine
 * to answer.
 */
#include "sdk/time_server.h"

#include <array>
#include <cctype>
#include <charconv>
#include <fmt/format.h>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/web.h"

namespace sdk {

namespace {

// Gives 1 to 12, or 0 for a token that names no month; a full name such as "November" gives 0 too,
// as the length must be three.
int MonthIndex(std::string_view token) {
  static constexpr std::array<const char*, 12> kMonths{"jan", "feb", "mar", "apr", "may", "jun",
                                                        "jul", "aug", "sep", "oct", "nov", "dec"};
  if (token.size() != 3) return 0;
  std::string lower;
  for (char c : token) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  for (std::size_t i = 0; i < kMonths.size(); ++i)
    if (lower == kMonths[i]) return static_cast<int>(i) + 1;
  return 0;
}

bool ReadDigits(std::string_view s, int& out) {
  // At most four digits, so the value stays within 9999 and the conversion below cannot overflow;
  // on a refusal out keeps its old value.
  if (s.empty() || s.size() > 4) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  std::from_chars(s.data(), s.data() + s.size(), out);
  return true;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
  // January and February count as the end of the year before, which puts the leap day last. For
  // 1970-01-01 y becomes 1969, era 4, yoe 369, doy 306 and doe 135080, so the sum is 584388 +
  // 135080 - 719468 = 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = static_cast<int>(y - era * 400);
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void Later(std::function<void()> action) { engine::Engine::Current().dispatcher().Post(std::move(action)); }

}  // namespace

std::optional<std::int64_t> ParseHttpDate(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    // The hyphen separates too, so "06-Nov-94" yields the same kinds of token as "06 Nov 1994";
    // the end of the text closes the last token.
    const bool sep = i == text.size() || text[i] == ' ' || text[i] == ',' || text[i] == '-' || text[i] == '\t';
    if (!sep) continue;
    if (i > start) tokens.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  int year = -1, month = 0, day = -1, hour = -1, minute = -1, second = -1;
  bool zone = false;
  for (std::string_view t : tokens) {
    int n = 0;
    if (t.find(':') != std::string_view::npos) {
      if (t.size() != 8 || t[2] != ':' || t[5] != ':' || !ReadDigits(t.substr(0, 2), hour) ||
          !ReadDigits(t.substr(3, 2), minute) || !ReadDigits(t.substr(6, 2), second))
        return std::nullopt;
    } else if (ReadDigits(t, n)) {
      // Four digits are the year wherever they stand, which lets asctime put it last. Of the
      // shorter numbers the first is the day and a second one, if it has two digits, the year: 94
      // gives 1994 and 25 gives 2025.
      if (t.size() == 4) {
        year = n;
      } else if (day < 0 && t.size() <= 2) {
        day = n;
      } else if (t.size() == 2) {
        year = n < 70 ? 2000 + n : 1900 + n;  // RFC 850's two-digit year
      } else {
        return std::nullopt;
      }
    } else if (t == "GMT" || t == "UTC" || t == "UT") {
      zone = true;
    } else if (int m = MonthIndex(t)) {
      month = m;
    } else if (!t.empty() && std::isdigit(static_cast<unsigned char>(t[0]))) {
      return std::nullopt;
    }  // day names are ignored
  }
  const bool asctime = !zone && tokens.size() == 5;  // "Sun Nov  6 08:49:37 1994" carries no zone
  // The month must be known to be set before DaysInMonth uses it as an index. A set hour implies
  // minute and second, since the time token fills all three or ends the parse.
  if ((!zone && !asctime) || year < 1 || month == 0 || day < 1 || hour < 0) return std::nullopt;
  if (hour > 23 || minute > 59 || second > 60 || day > DaysInMonth(year, month)) return std::nullopt;
  if (second == 60) second = 59;  // a leap second
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

void LocalTimeServer::Ask(double, TimeAnswer done) {
  ++asked_;
  switch (mode_) {
    case Mode::Answer: {
      // The offset is fixed at the request, so a later SetOffset does not change an answer already
      // on its way.
      const auto offsetMicros = static_cast<std::int64_t>(offsetSeconds_ * 1e6);
      // The time is read when the answer arrives, as a server's answer would be.
      Later([done = std::move(done), offsetMicros] {
        done(engine::Engine::Current().clock().UtcNowMicros() + offsetMicros);
      });
      break;
    }
    case Mode::Fail:
      Later([done = std::move(done)] { done(std::nullopt); });
      break;
    case Mode::Never:
      break;
  }
}

std::string LocalTimeServer::Describe() const {
  std::string what;
  switch (mode_) {
    case Mode::Answer: what = fmt::format("answers the device clock {:+g} s", offsetSeconds_); break;
    case Mode::Fail: what = "fails every request"; break;
    case Mode::Never: what = "never answers"; break;
  }
  return fmt::format("time server: stand-in, {}; asked {} times", what, asked_);
}

void WebTimeServer::Ask(double timeoutSeconds, TimeAnswer done) {
  ++asked_;
  engine::WebRequest request;
  request.method = engine::WebRequest::Method::Head;
  request.url = url_;
  request.timeoutSeconds = timeoutSeconds;
  request.connectTimeoutSeconds = timeoutSeconds;
  // The callback holds done but not this server, so it does not depend on the server still
  // existing when the reply comes.
  engine::Engine::Current().web().Send(std::move(request), [done = std::move(done)](const engine::WebResponse& r) {
    std::optional<std::int64_t> seconds;
    if (r.status == 200) {
      if (auto it = r.headers.find("date"); it != r.headers.end()) seconds = ParseHttpDate(it->second);
      if (!seconds) engine::Log::Warning("[TimeServer] The answer has no readable date header");
    } else {
      engine::Log::Warning("[TimeServer] Network time failed: status {} {}", r.status, r.error);
    }
    done(seconds ? std::optional<std::int64_t>(*seconds * 1000000) : std::nullopt);
  });
}

std::string WebTimeServer::Describe() const {
  return fmt::format("time server: the web server {}; asked {} times", url_, asked_);
}

}  // namespace sdk
