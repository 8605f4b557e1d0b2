/*
 * Implements calendar arithmetic, time zone conversion and ISO text for tick-based times. Amounts
 * given as doubles pass through ToTicks and then ClampedAdd, which together keep results inside
 * the calendar. Calendar fields are not stored: ToCivil derives them from the tick count on each
 * request, and DaysFromCivil is its inverse. Local time is UTC plus the zone offset, and both
 * conversions get that offset from LocalOffsetMinutesAtUtc.
 */
#include "core/date_time.h"

#include <cmath>
#include <cstdio>

#include "engine/engine.h"

namespace {

constexpr std::int64_t kMaxTicks = DateTime::MaxTicks;

// Amount * unit as ticks, rounded; NaN gives nothing, beyond the range saturates.
std::optional<std::int64_t> ToTicks(double amount, double ticksPerUnit) {
  // NaN would fail both range checks below and reach the rounding, so it is taken out first.
  // Callers choose what it means: SpanFrom turns it into zero, the Add methods return the date
  // unchanged.
  if (std::isnan(amount)) return std::nullopt;
  const double ticks = amount * ticksPerUnit;
  // The range is checked while the value is still a double, because rounding one too large for 64
  // bits has no defined result.
  if (ticks >= static_cast<double>(kMaxTicks)) return kMaxTicks;
  if (ticks <= -static_cast<double>(kMaxTicks)) return -kMaxTicks;
  return static_cast<std::int64_t>(std::llround(ticks));
}

TimeSpan SpanFrom(double amount, double ticksPerUnit) {
  return TimeSpan(ToTicks(amount, ticksPerUnit).value_or(0));
}

// Adds without overflow, clamped to the calendar range.
std::int64_t ClampedAdd(std::int64_t base, std::int64_t delta) {
  // Written as a subtraction because base + delta could itself overflow. With delta 10 and base 5
  // below the maximum, base exceeds the maximum minus 10 and the result is the maximum.
  if (delta > 0 && base > kMaxTicks - delta) return kMaxTicks;
  if (delta < 0 && base + delta < 0) return 0;  // base is never negative, so this cannot overflow
  return base + delta;
}

// Needs exactly `count` digits, so "7" fails where two are wanted and "07" gives 7. On failure
// neither `pos` nor `out` changes.
bool ReadDigits(std::string_view text, std::size_t& pos, int count, int& out) {
  if (pos + count > text.size()) return false;
  int value = 0;
  for (int i = 0; i < count; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += count;
  out = value;
  return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double ms) { return SpanFrom(ms, TicksPerMillisecond); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return SpanFrom(seconds, TicksPerSecond); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return SpanFrom(minutes, TicksPerMinute); }
TimeSpan TimeSpan::FromHours(double hours) { return SpanFrom(hours, TicksPerHour); }
TimeSpan TimeSpan::FromDays(double days) { return SpanFrom(days, TicksPerDay); }

// Without a running engine (plain record code in tools), the system clock and zone serve.
int LocalOffsetMinutesAtUtc(std::int64_t utcTicks) {
  // Ten ticks of 100 ns make one microsecond, the unit the clock works in.
  const std::int64_t micros = (utcTicks - DateTime::UnixEpochTicks) / 10;
  if (engine::Engine* e = engine::Engine::CurrentOrNull()) return e->clock().LocalOffsetMinutes(micros);
  return engine::DeviceClock().LocalOffsetMinutes(micros);
}

// Howard Hinnant's civil-date algorithms, shifted to day 0 = 0001-01-01.
std::int64_t DateTime::DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, so January and February belong to the year before. The leap day
  // then falls at the end of a year and shifts no later month.
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Day within the March-based year: 1 March gives 0 and 1 January gives (153 * 10 + 2) / 5 = 306.
  const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years, or 146097 days. For 0001-01-01 the era is 0 and doe is 306; the two
  // constants add up to -306, which gives day 0.
  return era * 146097 + doe - 719468 + 719162;  // days since 1970-01-01, then since 0001-01-01
}

DateTime::Civil DateTime::ToCivil() const {
  // Undoes the shift of DaysFromCivil. Day 0 becomes z = 306, which the steps below turn into mp
  // 10, day 1, month 1 and year 1.
  const std::int64_t z = ticks_ / TimeSpan::TicksPerDay - 719162 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The leap days are taken out before dividing by 365; otherwise the last days of an era would
  // land in the wrong year.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Zero days for a month that does not exist also keeps the array index in range.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : kind_(kind) {
  // The checks run left to right, so DaysInMonth sees only a valid year and month. On failure the
  // ticks stay 0, but the requested kind is kept.
  const bool valid = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                     day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 &&
                     minute < 60 && second >= 0 && second < 60;
  if (!valid) return;
  ticks_ = DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
           minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond;
}

DateTime DateTime::UtcNow() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  const std::int64_t micros = e ? e->clock().UtcNowMicros() : engine::DeviceClock().UtcNowMicros();
  return FromUnixMicros(micros, DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::Today() { return Now().Date(); }

int DateTime::Year() const { return ToCivil().year; }
int DateTime::Month() const { return ToCivil().month; }
int DateTime::Day() const { return ToCivil().day; }
int DateTime::DayOfYear() const {
  const Civil c = ToCivil();
  // One is added so that 1 January is day 1; 1 March 2024 is 31 + 29 + 1 = 61.
  return static_cast<int>(DaysFromCivil(c.year, c.month, c.day) - DaysFromCivil(c.year, 1, 1)) + 1;
}

DateTime DateTime::AddTicks(std::int64_t ticks) const { return DateTime(ClampedAdd(ticks_, ticks), kind_); }

DateTime DateTime::AddMilliseconds(double ms) const {
  const auto t = ToTicks(ms, TimeSpan::TicksPerMillisecond);
  return t ? AddTicks(*t) : *this;
}
DateTime DateTime::AddSeconds(double seconds) const {
  const auto t = ToTicks(seconds, TimeSpan::TicksPerSecond);
  return t ? AddTicks(*t) : *this;
}
DateTime DateTime::AddMinutes(double minutes) const {
  const auto t = ToTicks(minutes, TimeSpan::TicksPerMinute);
  return t ? AddTicks(*t) : *this;
}
DateTime DateTime::AddHours(double hours) const {
  const auto t = ToTicks(hours, TimeSpan::TicksPerHour);
  return t ? AddTicks(*t) : *this;
}
DateTime DateTime::AddDays(double days) const {
  const auto t = ToTicks(days, TimeSpan::TicksPerDay);
  return t ? AddTicks(*t) : *this;
}

DateTime DateTime::AddMonths(int months) const {
  const Civil c = ToCivil();
  // Months are counted on one scale from year 0. For 31 January 2024 plus one month the index is
  // 24289, which splits into year 2024 and month 2; the day is then cut to 29.
  std::int64_t index = static_cast<std::int64_t>(c.year) * 12 + (c.month - 1) + months;
  // Index 12 is January of year 1. Results outside the calendar become its first or last instant,
  // so the time of day is lost there.
  if (index < 12) return DateTime(0, kind_);
  if (index > 9999LL * 12 + 11) return DateTime(kMaxTicks, kind_);
  const int year = static_cast<int>(index / 12);
  const int month = static_cast<int>(index % 12) + 1;
  const int day = std::min(c.day, DaysInMonth(year, month));
  return DateTime(DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay + ticks_ % TimeSpan::TicksPerDay, kind_);
}

DateTime DateTime::ToUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  // The offset belongs to the UTC instant; refine once so a zone change near the time is honoured.
  const std::int64_t guess = ClampedAdd(ticks_, -LocalOffsetMinutesAtUtc(ticks_) * TimeSpan::TicksPerMinute);
  // The first lookup treated the local time as if it were UTC. For 12:00 at +60 minutes the guess
  // is 11:00, and the offset in force at that instant is the one applied.
  const std::int64_t offset = LocalOffsetMinutesAtUtc(guess) * TimeSpan::TicksPerMinute;
  return DateTime(ClampedAdd(ticks_, -offset), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  // The ticks already count as UTC here, so a single lookup is enough.
  const std::int64_t offset = LocalOffsetMinutesAtUtc(ticks_) * TimeSpan::TicksPerMinute;
  return DateTime(ClampedAdd(ticks_, offset), DateTimeKind::Local);
}

std::string DateTime::ToIsoString() const {
  const Civil c = ToCivil();
  char buf[48];
  int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, Hour(), Minute(),
                        Second());
  std::string out(buf, static_cast<std::size_t>(n));
  const int fraction = static_cast<int>(ticks_ % TimeSpan::TicksPerSecond);
  if (fraction != 0) {
    // Seven digits cover one second in ticks, so 5000000 prints as ".5000000" and is trimmed to
    // ".5". The fraction is not zero, so trimming stops before it reaches the point.
    n = std::snprintf(buf, sizeof buf, ".%07d", fraction);
    std::string digits(buf, static_cast<std::size_t>(n));
    while (digits.back() == '0') digits.pop_back();
    out += digits;
  }
  if (kind_ == DateTimeKind::Utc) {
    out += 'Z';
  } else if (kind_ == DateTimeKind::Local) {
    // The offset in force at this local time.
    const std::int64_t utc = ToUniversalTime().Ticks();
    const int minutes = static_cast<int>((ticks_ - utc) / TimeSpan::TicksPerMinute);
    // The sign is printed on its own, so the parts must be positive: -90 minutes becomes "-01:30".
    const int a = minutes < 0 ? -minutes : minutes;
    n = std::snprintf(buf, sizeof buf, "%c%02d:%02d", minutes < 0 ? '-' : '+', a / 60, a % 60);
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
  std::size_t pos = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
      !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day))
    return std::nullopt;
  std::int64_t fraction = 0;
  // The time part is optional; a date alone means midnight.
  if (pos < text.size() && (text[pos] == 'T' || text[pos] == ' ')) {
    ++pos;
    if (!ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, minute))
      return std::nullopt;
    if (pos < text.size() && text[pos] == ':') {
      ++pos;
      if (!ReadDigits(text, pos, 2, second)) return std::nullopt;
      if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
          if (digits < 7) fraction = fraction * 10 + (text[pos] - '0');  // beyond 100 ns is dropped
          ++digits;
          ++pos;
        }
        if (digits == 0) return std::nullopt;
        // Scales a short fraction to ticks: ".5" is read as 5 and six more zeros make it 5000000.
        for (int i = digits; i < 7; ++i) fraction *= 10;
      }
    }
  }
  const DateTime base(year, month, day, hour, minute, second);
  // The constructor reports bad fields as 0 ticks, which is also the true value of 0001-01-01
  // 00:00:00, so the fields decide which case this is.
  if (base.Ticks() == 0 && !(year == 1 && month == 1 && day == 1 && hour == 0 && minute == 0 && second == 0))
    return std::nullopt;  // invalid fields
  const std::int64_t ticks = base.Ticks() + fraction;

  if (pos == text.size()) return DateTime(ticks, DateTimeKind::Unspecified);
  if (text[pos] == 'Z' && pos + 1 == text.size()) return DateTime(ticks, DateTimeKind::Utc);
  if (text[pos] != '+' && text[pos] != '-') return std::nullopt;
  const int sign = text[pos] == '-' ? -1 : 1;
  ++pos;
  int oh = 0, om = 0;
  if (!ReadDigits(text, pos, 2, oh)) return std::nullopt;
  // The colon and the minutes are optional: "+01:00", "+0100" and "+01" read alike.
  if (pos < text.size() && text[pos] == ':') ++pos;
  if (pos < text.size() && !ReadDigits(text, pos, 2, om)) return std::nullopt;
  if (pos != text.size() || oh > 14 || om > 59) return std::nullopt;
  const std::int64_t offset = sign * (oh * TimeSpan::TicksPerHour + om * TimeSpan::TicksPerMinute);
  // The text shows local time at its own offset, so the offset is subtracted to reach UTC: 11:25
  // at +01:00 is 10:25 UTC, then moved to the device's zone.
  return DateTime(ClampedAdd(ticks, -offset), DateTimeKind::Utc).ToLocalTime();
}
