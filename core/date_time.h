#pragma once
// Calendar time as the game keeps it: ticks of 100 ns since 0001-01-01 00:00:00 with a kind
// (local, UTC or unspecified), plus the TimeSpan that differences produce.
//
// Arithmetic and comparisons work on the ticks alone and ignore the kind, as the saved data
// expects; convert with ToUniversalTime/ToLocalTime first when the kinds may differ. Results
// that would leave the calendar range are clamped to MinValue/MaxValue, and a NaN amount
// leaves the value unchanged: a bad duration never corrupts a stored date.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/clock.h"

class TimeSpan {
 public:
  static constexpr std::int64_t TicksPerMillisecond = 10'000;
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
  constexpr TimeSpan(int hours, int minutes, int seconds)
      : ticks_(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
  constexpr TimeSpan(int days, int hours, int minutes, int seconds)
      : ticks_(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}

  static TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
  // Non-finite amounts give zero; amounts beyond the range saturate.
  static TimeSpan FromMilliseconds(double ms);
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMinutes(double minutes);
  static TimeSpan FromHours(double hours);
  static TimeSpan FromDays(double days);
  static constexpr TimeSpan Zero() { return TimeSpan(); }

  constexpr std::int64_t Ticks() const { return ticks_; }
  // Whole components, as a clock would show them (negative spans give negative parts).
  constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
  constexpr int Hours() const { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
  constexpr int Minutes() const { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
  constexpr int Seconds() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
  constexpr int Milliseconds() const { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }

  constexpr double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
  constexpr double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
  constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
  constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
  constexpr double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
  constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
  constexpr TimeSpan Duration() const { return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_); }
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  std::int64_t ticks_ = 0;
};

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
 public:
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999
  // Ticks at 1970-01-01T00:00:00.
  static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

  constexpr DateTime() = default;  // MinValue, unspecified
  constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
      : ticks_(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks)), kind_(kind) {}
  // A calendar date and time; out-of-range fields give MinValue.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           DateTimeKind kind = DateTimeKind::Unspecified);

  // A time in microseconds since 1970-01-01 (a clock's or a service's), held to the calendar range
  // before it is scaled, so no value overflows.
  static constexpr DateTime FromUnixMicros(std::int64_t micros, DateTimeKind kind = DateTimeKind::Unspecified) {
    constexpr std::int64_t lo = engine::kMinUtcMicros, hi = engine::kMaxUtcMicros;
    static_assert(lo == -UnixEpochTicks / 10 && hi == (MaxTicks - UnixEpochTicks) / 10);
    return DateTime(UnixEpochTicks + (micros < lo ? lo : micros > hi ? hi : micros) * 10, kind);
  }
  static constexpr DateTime MinValue() { return DateTime(); }
  static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
  // From the engine's device clock.
  static DateTime Now();     // local
  static DateTime UtcNow();  // UTC
  static DateTime Today();   // local midnight of Now
  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);

  constexpr std::int64_t Ticks() const { return ticks_; }
  constexpr DateTimeKind Kind() const { return kind_; }
  DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
  TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }
  int Year() const;
  int Month() const;
  int Day() const;
  int DayOfYear() const;
  int Hour() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24); }
  int Minute() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
  int Second() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
  int Millisecond() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000); }
  ::DayOfWeek DayOfWeek() const { return static_cast<::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7); }

  DateTime AddTicks(std::int64_t ticks) const;
  DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
  DateTime AddMilliseconds(double ms) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddMinutes(double minutes) const;
  DateTime AddHours(double hours) const;
  DateTime AddDays(double days) const;
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const { return AddMonths(years * 12); }
  TimeSpan Subtract(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
  DateTime Subtract(TimeSpan span) const { return AddTicks(-span.Ticks()); }

  // Unspecified counts as local for ToUniversalTime and as UTC for ToLocalTime, as the platform does.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;
  DateTime WithKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }

  // ISO 8601 round-trip text: "2026-12-27T11:25:01.1234567+01:00" (local), "...Z" (UTC),
  // no suffix (unspecified); trailing zero fraction digits are dropped, so MinValue is
  // "0001-01-01T00:00:00".
  std::string ToIsoString() const;
  // Reads ISO 8601 date-time text: a "Z" suffix gives UTC, an offset gives local time (converted
  // to this device's zone), none gives unspecified. Returns nothing for text it cannot read.
  static std::optional<DateTime> TryParse(std::string_view text);

  DateTime operator+(TimeSpan s) const { return Add(s); }
  DateTime operator-(TimeSpan s) const { return Subtract(s); }
  TimeSpan operator-(DateTime o) const { return Subtract(o); }
  constexpr bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
  constexpr std::strong_ordering operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

 private:
  struct Civil {
    int year, month, day;
  };
  Civil ToCivil() const;
  static std::int64_t DaysFromCivil(int year, int month, int day);

  std::int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

// The device zone's offset at a UTC instant, in minutes (engine clock).
int LocalOffsetMinutesAtUtc(std::int64_t utcTicks);
