/*
 * Formats durations for countdowns and decides whether a stored date belongs to an earlier day.
 * The formatters share Split, which cuts the whole seconds into days, hours, minutes and seconds,
 * and they choose a pattern by the largest nonzero part.
 */
#include "core/time_utils.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace {
struct Parts {
  std::int64_t days = 0;
  int hours = 0, minutes = 0, seconds = 0;
};

// Whole seconds toward zero; a negative or unreadable duration has no positive part.
Parts Split(double seconds) {
  Parts p;
  const std::int64_t total = TimeUtils::WholeSeconds(seconds);
  // 93784 seconds split into 1 day, 2 hours, 3 minutes and 4 seconds, shown as "01:02:03:04" or
  // "1d 2h 3m".
  p.days = total / 86400;
  p.hours = static_cast<int>(total / 3600 % 24);
  p.minutes = static_cast<int>(total / 60 % 60);
  p.seconds = static_cast<int>(total % 60);
  return p;
}
}  // namespace

std::int64_t TimeUtils::WholeSeconds(double seconds) {
  // Written as a negation so that NaN also gives 0.
  if (!(seconds >= 1)) return 0;
  constexpr double kMax = 1e13;  // far beyond any countdown; keeps the conversion defined
  return static_cast<std::int64_t>(std::trunc(std::min(seconds, kMax)));
}

std::string TimeUtils::ToSimpleZString(double seconds) {
  const Parts p = Split(seconds);
  if (p.days > 0) return fmt::format("{:02}:{:02}:{:02}:{:02}", p.days, p.hours, p.minutes, p.seconds);
  if (p.hours > 0) return fmt::format("{:02}:{:02}:{:02}", p.hours, p.minutes, p.seconds);
  if (p.minutes > 0) return fmt::format("{:02}:{:02}", p.minutes, p.seconds);
  if (p.seconds > 0) return fmt::format("{:02}", p.seconds);
  return "";
}

std::string TimeUtils::ToSimpleZStringFormat2(double seconds) {
  const Parts p = Split(seconds);
  if (p.days > 0) return fmt::format("{}d {}h {}m", p.days, p.hours, p.minutes);
  if (p.hours > 0) return fmt::format("{}h {}m", p.hours, p.minutes);
  if (p.minutes > 0) return fmt::format("{}m", p.minutes);
  if (p.seconds > 0) return fmt::format("{:02}s", p.seconds);
  return "";
}

// Whole days are left out: 90000 seconds are 25 hours and give "1".
std::string TimeUtils::SecondToHour(float seconds) { return fmt::format("{}", Split(seconds).hours); }

bool TimeUtils::IsNewDay(const DateTime& reference, const DateTime& stored) {
  if (reference.Ticks() <= DateTime::MinValue().Ticks()) return false;
  // Read on Monday noon, a date stored for Tuesday noon is no new day, but one stored for
  // Wednesday noon is.
  return reference.Date() > stored.Date() || stored.Ticks() - reference.Ticks() > TimeSpan::TicksPerDay;
}
