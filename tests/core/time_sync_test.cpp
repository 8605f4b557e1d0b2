#include "core/time_sync.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "support/fake_web_client.h"

namespace {

// 2024-01-01T00:00:00Z in microseconds since 1970.
constexpr std::int64_t kDeviceNow = 1704067200LL * 1000000;

class TimeSyncTest : public ::testing::Test {
 protected:
  TimeSyncTest() : web(FakeWebClient::Install(engine)) {
    engine.clock().Freeze(kDeviceNow);
    engine.clock().SetFixedZoneOffset(0);
    engine.settings().SetString(TimeSync::kUrlKey, "https://time.test/");
  }
  engine::WebResponse DateAnswer(const std::string& date, long status = 200) {
    engine::WebResponse r;
    r.ok = status == 200;
    r.status = status;
    r.headers["date"] = date;
    return r;
  }
  engine::Engine engine;
  FakeWebClient& web;
};

TEST(TimeSyncParse, HttpDates) {
  struct Case {
    const char* text;
    bool ok;
    int y, mo, d, h, mi, s;
  } cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", true, 1994, 11, 6, 8, 49, 37},
      {"Sunday, 06-Nov-94 08:49:37 GMT", true, 1994, 11, 6, 8, 49, 37},
      {"Sun Nov  6 08:49:37 1994", true, 1994, 11, 6, 8, 49, 37},
      {"Thu, 29 Feb 2024 23:59:59 GMT", true, 2024, 2, 29, 23, 59, 59},
      {"Thu, 30 Feb 2024 10:00:00 GMT", false},
      {"Sun, 06 Nov 1994 25:49:37 GMT", false},
      {"Sun, 06 Nov 1994 08:49 GMT", false},
      {"06 Nov 1994", false},
      {"", false},
      {"garbage", false},
  };
  for (const auto& c : cases) {
    const auto parsed = TimeSync::ParseHttpDate(c.text);
    ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(*parsed, DateTime(c.y, c.mo, c.d, c.h, c.mi, c.s, DateTimeKind::Utc)) << c.text;
    EXPECT_EQ(parsed->Kind(), DateTimeKind::Utc);
  }
}

TEST_F(TimeSyncTest, OfflineAnswersAtOnceWithoutARequest) {
  engine.network().SetReachable(false);
  bool called = false;
  TimeSync::RequestOnlineTime([&](DateTime t) {
    called = true;
    EXPECT_EQ(t, DateTime::MinValue());
  });
  EXPECT_TRUE(called);
  EXPECT_EQ(TimeSync::GetOnlineTime(), DateTime::MinValue());
  EXPECT_TRUE(web.requests().empty());
}

TEST_F(TimeSyncTest, AnswerSetsTheOffsetAndNobodyWaits) {
  web.Answer("time.test", DateAnswer("Mon, 01 Jan 2024 01:00:00 GMT"));
  // The first read answers at once: nothing known yet, a request starts in the background.
  EXPECT_EQ(TimeSync::GetOnlineTime(), DateTime::MinValue());
  ASSERT_EQ(web.requests().size(), 1u);
  EXPECT_EQ(web.requests()[0].method, engine::WebRequest::Method::Head);
  EXPECT_LE(web.requests()[0].timeoutSeconds, 5);
  DateTime answered;
  TimeSync::RequestOnlineTime([&](DateTime t) { answered = t; });  // shares the request in flight
  EXPECT_EQ(web.requests().size(), 1u);
  engine.Step(1.0 / 60);
  EXPECT_EQ(answered, DateTime(2024, 1, 1, 1, 0, 0));
  EXPECT_EQ(answered.Kind(), DateTimeKind::Local);
  ASSERT_TRUE(TimeSync::LastKnownOffset());
  EXPECT_NEAR(TimeSync::LastKnownOffset()->TotalSeconds(), 3600 - 1.0 / 60, 1e-3);
  // Later reads follow the device clock from the known offset, without a new request.
  engine.RunFor(10);
  EXPECT_NEAR((TimeSync::GetOnlineTime() - DateTime(2024, 1, 1, 1, 0, 10)).TotalSeconds(), 0, 0.05);
  EXPECT_EQ(web.requests().size(), 1u);
}

TEST_F(TimeSyncTest, FailuresAnswerTheMinimumDate) {
  const engine::WebResponse answers[] = {DateAnswer("Mon, 01 Jan 2024 01:00:00 GMT", 500), DateAnswer("not a date"),
                                         engine::WebResponse{false, 0, "timeout"}};
  for (const auto& answer : answers) {
    web.Answer("time.test", answer);
    DateTime got = DateTime(2000, 1, 1);
    TimeSync::RequestOnlineTime([&](DateTime t) { got = t; });
    engine.Step(1.0 / 60);
    EXPECT_EQ(got, DateTime::MinValue()) << answer.status << answer.error;
    EXPECT_FALSE(TimeSync::HasOnlineTime());
  }
}

TEST_F(TimeSyncTest, AServerThatNeverAnswersTimesOut) {
  engine.settings().SetFloat(TimeSync::kTimeoutKey, 2);
  web.Never("time.test");
  bool failed = false;
  TimeSync::RequestOnlineTime([&](DateTime t) { failed = t == DateTime::MinValue(); });
  engine.RunFor(2.5);
  EXPECT_FALSE(failed);
  EXPECT_TRUE(TimeSync::IsRequestPending());
  engine.RunFor(1);
  EXPECT_TRUE(failed);
  EXPECT_FALSE(TimeSync::IsRequestPending());
  // A late answer is ignored.
  web.ReleaseHeld(DateAnswer("Mon, 01 Jan 2024 01:00:00 GMT"));
  engine.Step(1.0 / 60);
  EXPECT_FALSE(TimeSync::HasOnlineTime());
}

TEST_F(TimeSyncTest, ResumeForgetsTheOffsetAndAsksAgain) {
  web.Answer("time.test", DateAnswer("Mon, 01 Jan 2024 01:00:00 GMT"));
  TimeSync::RequestOnlineTime();
  engine.Step(1.0 / 60);
  ASSERT_TRUE(TimeSync::HasOnlineTime());
  engine.SendApplicationPause(true);
  engine.clock().Advance(86400);  // the player moved the device clock while away
  engine.SendApplicationPause(false);
  EXPECT_FALSE(TimeSync::HasOnlineTime());
  EXPECT_EQ(web.requests().size(), 2u);
  engine.Step(1.0 / 60);
  EXPECT_NEAR(TimeSync::LastKnownOffset()->TotalHours(), 1 - 24, 1e-3);
}

}  // namespace
