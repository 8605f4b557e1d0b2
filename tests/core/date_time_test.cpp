/*
 * Pins DateTime's calendar arithmetic, zone conversion and ISO text against a frozen clock. A
 * fixture gives each test its own engine, stopped at one instant in a zone one hour east of UTC,
 * and DateTime's static calls and conversions follow that engine without being handed it. Equality
 * and subtraction work on ticks of 100 ns and ignore Kind, so Kind is checked separately.
 */
#include "core/date_time.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"

namespace {

// 2026-12-27T10:25:01Z in microseconds since 1970.
constexpr std::int64_t kFrozenMicros = 1'798'367'101'000'000;

class DateTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.clock().Freeze(kFrozenMicros);
    // The offset is in minutes, positive to the east. A new fixture per test keeps a later change
    // of zone from reaching the next test.
    engine_.clock().SetFixedZoneOffset(60);
  }
  engine::Engine engine_;
};

TEST_F(DateTimeTest, NowIsLocalAndUtcNowIsUtc) {
  const DateTime utc = DateTime::UtcNow();
  const DateTime local = DateTime::Now();
  EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  EXPECT_EQ(utc.Year(), 2026);
  EXPECT_EQ(utc.Month(), 12);
  EXPECT_EQ(utc.Day(), 27);
  EXPECT_EQ(utc.Hour(), 10);
  EXPECT_EQ(local.Hour(), 11);
  // Subtraction takes the raw clock readings, 11:25:01 minus 10:25:01, without converting to a
  // common zone, so one instant seen in two kinds differs by 60 minutes.
  EXPECT_EQ((local - utc).TotalMinutes(), 60.0);
  EXPECT_EQ(local.ToUniversalTime(), utc);
  EXPECT_EQ(utc.ToLocalTime(), local);
  EXPECT_EQ(DateTime::Today(), DateTime(2026, 12, 27));
  EXPECT_EQ(DateTime::Today().Kind(), DateTimeKind::Local);
  EXPECT_EQ(utc.DayOfWeek(), DayOfWeek::Sunday);
  EXPECT_EQ(utc.Ticks(), DateTime::UnixEpochTicks + kFrozenMicros * 10);
}

TEST_F(DateTimeTest, CalendarFieldsAndArithmetic) {
  EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
  EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
  EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), DayOfWeek::Monday);
  EXPECT_EQ(DateTime(2024, 2, 29).AddDays(1), DateTime(2024, 3, 1));
  // A day missing from the target month is cut to its last day: 29 February 2024 plus a year gives
  // 28 February 2025.
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
  EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
  EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
  EXPECT_EQ(DateTime(2024, 2, 30).Ticks(), 0);  // invalid date
  const DateTime t = DateTime(2026, 3, 1, 23, 59, 30).AddSeconds(45);
  EXPECT_EQ(t, DateTime(2026, 3, 2, 0, 0, 15));
  EXPECT_EQ(t.Date(), DateTime(2026, 3, 2));
  EXPECT_EQ(t.TimeOfDay().TotalSeconds(), 15.0);
  // The gap is 54 hours: TotalDays gives 54 / 24 = 2.25, while Days and Hours give the separate
  // parts 2 and 6.
  const TimeSpan span = DateTime(2026, 3, 3, 6, 0, 0) - DateTime(2026, 3, 1);
  EXPECT_EQ(span.TotalDays(), 2.25);
  EXPECT_EQ(span.Days(), 2);
  EXPECT_EQ(span.Hours(), 6);
  EXPECT_EQ(TimeSpan(1, 2, 3).TotalSeconds(), 3723.0);
  EXPECT_EQ(TimeSpan::FromMinutes(1.5).TotalSeconds(), 90.0);
}

// Results past either end stop at MinValue or MaxValue instead of wrapping. NaN has no direction
// and counts as a shift of zero, while infinity runs to the end.
TEST_F(DateTimeTest, ArithmeticNeverLeavesTheRange) {
  EXPECT_EQ(DateTime::MinValue().AddDays(-1), DateTime::MinValue());
  EXPECT_EQ(DateTime::MaxValue().AddSeconds(1e30), DateTime::MaxValue());
  EXPECT_EQ(DateTime(2026, 1, 1).AddSeconds(NAN), DateTime(2026, 1, 1));
  EXPECT_EQ(DateTime(2026, 1, 1).AddSeconds(INFINITY), DateTime::MaxValue());
  EXPECT_EQ(DateTime::MinValue().AddTicks(INT64_MIN), DateTime::MinValue());
  EXPECT_EQ(TimeSpan::FromSeconds(NAN).Ticks(), 0);
  // MinValue in local zones east of UTC does not wrap below year 1.
  EXPECT_EQ(DateTime::MinValue().ToUniversalTime().Ticks(), 0);
  // A service's microseconds are held to the calendar before they are scaled.
  EXPECT_EQ(DateTime::FromUnixMicros(INT64_MAX), DateTime::FromUnixMicros(engine::kMaxUtcMicros));
  // INT64_MAX times 10 ticks would overflow; the capped result must still reach into the last
  // second of year 9999.
  EXPECT_GT(DateTime::FromUnixMicros(INT64_MAX), DateTime(9999, 12, 31, 23, 59, 59));
  EXPECT_EQ(DateTime::FromUnixMicros(INT64_MIN), DateTime::MinValue());
  EXPECT_EQ(DateTime::FromUnixMicros(0, DateTimeKind::Utc), DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc));
  EXPECT_EQ(DateTime::FromUnixMicros(0, DateTimeKind::Utc).Kind(), DateTimeKind::Utc);
}

TEST_F(DateTimeTest, IsoTextKeepsKind) {
  const DateTime local = DateTime(DateTime(2026, 12, 27, 11, 25, 1).Ticks() + 1234567, DateTimeKind::Local);
  EXPECT_EQ(local.ToIsoString(), "2026-12-27T11:25:01.1234567+01:00");
  EXPECT_EQ(local.ToUniversalTime().ToIsoString(), "2026-12-27T10:25:01.1234567Z");
  EXPECT_EQ(local.WithKind(DateTimeKind::Unspecified).ToIsoString(), "2026-12-27T11:25:01.1234567");
  EXPECT_EQ(DateTime::MinValue().ToIsoString(), "0001-01-01T00:00:00");
  // 5000000 ticks are half a second. Trailing zeros are dropped, and a zero fraction loses its
  // point too.
  EXPECT_EQ(DateTime(DateTime(2026, 1, 2).Ticks() + 5000000, DateTimeKind::Utc).ToIsoString(),
            "2026-01-02T00:00:00.5Z");
  engine_.clock().SetFixedZoneOffset(-330);
  EXPECT_EQ(DateTime(2026, 1, 2, 3, 4, 5, DateTimeKind::Local).ToIsoString(), "2026-01-02T03:04:05-05:30");
}

TEST_F(DateTimeTest, IsoRoundTripsForEveryKind) {
  const std::int64_t base = DateTime(2026, 12, 27, 11, 25, 1).Ticks();
  for (DateTimeKind kind : {DateTimeKind::Local, DateTimeKind::Utc, DateTimeKind::Unspecified}) {
    // The fractions cover no digits, one tick with leading zeros (.0000001), seven mixed digits,
    // the largest value below a second, and trailing zeros that are cut.
    for (std::int64_t extra : {0LL, 1LL, 1234567LL, 9999999LL, 5000000LL}) {
      const DateTime d(base + extra, kind);
      const auto back = DateTime::TryParse(d.ToIsoString());
      ASSERT_TRUE(back) << d.ToIsoString();
      EXPECT_EQ(back->Ticks(), d.Ticks()) << d.ToIsoString();
      EXPECT_EQ(back->Kind(), kind) << d.ToIsoString();
    }
  }
  const auto min = DateTime::TryParse("0001-01-01T00:00:00");
  ASSERT_TRUE(min);
  EXPECT_EQ(*min, DateTime::MinValue());
  EXPECT_EQ(min->Kind(), DateTimeKind::Unspecified);
}

TEST_F(DateTimeTest, ParsesForeignOffsetsIntoThisZone) {
  // Written in a +07:00 zone, read here in +01:00: the same instant, as local time.
  const auto d = DateTime::TryParse("2026-12-27T17:25:01+07:00");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Kind(), DateTimeKind::Local);
  // 17:25:01 minus 7 hours is 10:25:01 UTC, plus this zone's hour 11:25:01.
  EXPECT_EQ(*d, DateTime(2026, 12, 27, 11, 25, 1));
  EXPECT_EQ(d->ToUniversalTime(), DateTime(2026, 12, 27, 10, 25, 1));
  // Extra fraction digits beyond 100 ns are dropped; a date alone is midnight.
  EXPECT_EQ(DateTime::TryParse("2026-12-27T10:25:01.123456789Z")->Ticks(),
            DateTime(2026, 12, 27, 10, 25, 1).Ticks() + 1234567);
  EXPECT_EQ(*DateTime::TryParse("2026-12-27"), DateTime(2026, 12, 27));
}

TEST_F(DateTimeTest, RejectsTextThatIsNotADate) {
  // Parsing must give no value even for 30 February, where the constructor falls back to tick 0;
  // otherwise bad text would pass for MinValue.
  for (const char* text : {"", "garbage", "2026-13-01T00:00:00", "2026-02-30T00:00:00", "2026-01-01T25:00:00",
                           "2026-01-01T00:00:00X", "2026-01-01T00:00:00.Z", "2026-1-01", "2026-01-01T00:00:00+"}) {
    EXPECT_FALSE(DateTime::TryParse(text)) << text;
  }
}

}  // namespace
