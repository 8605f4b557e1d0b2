/*
 * Follows a request for online time from the question to the answer, using a local server and a
 * frozen device clock. A successful answer is kept as an offset from the device clock, and later
 * reads add it without asking again; being offline, a failure or a timeout yields
 * DateTime::MinValue instead. Answers arrive only when the engine steps, so the tests can look at
 * the state while a request is still in flight.
 */
#include "core/time_sync.h"

#include <gtest/gtest.h>

#include "core/launch_options.h"
#include "engine/engine.h"

namespace {

// 2024-01-01T00:00:00Z in microseconds since 1970.
constexpr std::int64_t kDeviceNow = 1704067200LL * 1000000;

class TimeSyncTest : public ::testing::Test {
 protected:
  // A frozen clock and a zone offset of zero make the expected dates exact, whatever machine runs
  // the test.
  TimeSyncTest() {
    engine.clock().Freeze(kDeviceNow);
    engine.clock().SetFixedZoneOffset(0);
    LaunchOptions::Current() = LaunchOptions{};
    LaunchOptions::Current().timeServer = server;
  }
  // The launch options are shared by the whole process, so they are put back to defaults for the
  // next test.
  ~TimeSyncTest() override { LaunchOptions::Current() = LaunchOptions{}; }
  std::shared_ptr<sdk::LocalTimeServer> server = std::make_shared<sdk::LocalTimeServer>();
  engine::Engine engine;
};

TEST_F(TimeSyncTest, OfflineAnswersAtOnceWithoutAsking) {
  engine.network().SetReachable(false);
  bool called = false;
  TimeSync::RequestOnlineTime([&](DateTime t) {
    called = true;
    EXPECT_EQ(t, DateTime::MinValue());
  });
  EXPECT_TRUE(called);
  EXPECT_EQ(TimeSync::GetOnlineTime(), DateTime::MinValue());
  EXPECT_EQ(server->asked(), 0);
}

TEST_F(TimeSyncTest, AnswerSetsTheOffsetAndNobodyWaits) {
  // The server runs 3600 s ahead, so it says 01:00 while the device says 00:00.
  server->SetOffset(3600);
  // The first read answers at once: nothing known yet, a request starts in the background.
  EXPECT_EQ(TimeSync::GetOnlineTime(), DateTime::MinValue());
  EXPECT_EQ(server->asked(), 1);
  DateTime answered;
  TimeSync::RequestOnlineTime([&](DateTime t) { answered = t; });  // shares the request in flight
  EXPECT_EQ(server->asked(), 1);
  engine.Step(1.0 / 60);
  // One frame passed before the answer arrived, so the time is 01:00:00 plus 1/60 s.
  EXPECT_NEAR((answered - DateTime(2024, 1, 1, 1, 0, 0)).TotalSeconds(), 1.0 / 60, 1e-3);
  EXPECT_EQ(answered.Kind(), DateTimeKind::Local);
  ASSERT_TRUE(TimeSync::LastKnownOffset());
  EXPECT_NEAR(TimeSync::LastKnownOffset()->TotalSeconds(), 3600, 1e-3);
  // Later reads follow the device clock from the known offset, without a new request.
  engine.RunFor(10);
  EXPECT_NEAR((TimeSync::GetOnlineTime() - DateTime(2024, 1, 1, 1, 0, 10)).TotalSeconds(), 0, 0.05);
  EXPECT_EQ(server->asked(), 1);
}

TEST_F(TimeSyncTest, AFailureAnswersTheMinimumDate) {
  server->SetMode(sdk::LocalTimeServer::Mode::Fail);
  // Starts from a date that is not the minimum, so the check proves that the callback ran.
  DateTime got = DateTime(2000, 1, 1);
  TimeSync::RequestOnlineTime([&](DateTime t) { got = t; });
  engine.Step(1.0 / 60);
  EXPECT_EQ(got, DateTime::MinValue());
  EXPECT_FALSE(TimeSync::HasOnlineTime());
}

TEST_F(TimeSyncTest, AServerThatNeverAnswersTimesOut) {
  engine.settings().SetFloat(TimeSync::kTimeoutKey, 2);
  server->SetMode(sdk::LocalTimeServer::Mode::Never);
  bool failed = false;
  TimeSync::RequestOnlineTime([&](DateTime t) { failed = t == DateTime::MinValue(); });
  // The request is still open after 2.5 s and has been given up by 3.5 s, at which point the
  // callback runs with the minimum date.
  engine.RunFor(2.5);
  EXPECT_FALSE(failed);
  EXPECT_TRUE(TimeSync::IsRequestPending());
  engine.RunFor(1);
  EXPECT_TRUE(failed);
  EXPECT_FALSE(TimeSync::IsRequestPending());
  EXPECT_FALSE(TimeSync::HasOnlineTime());
}

TEST_F(TimeSyncTest, ResumeForgetsTheOffsetAndAsksAgain) {
  server->SetOffset(3600);
  TimeSync::RequestOnlineTime();
  engine.Step(1.0 / 60);
  ASSERT_TRUE(TimeSync::HasOnlineTime());
  engine.SendApplicationPause(true);
  engine.clock().Advance(86400);  // the player moved the device clock while away
  server->SetOffset(3600 - 86400);  // ... and the server did not follow
  // Resuming drops the old offset and sends the second request by itself. Keeping the offset would
  // put the time a day ahead, because the device clock moved and the server did not.
  engine.SendApplicationPause(false);
  EXPECT_FALSE(TimeSync::HasOnlineTime());
  EXPECT_EQ(server->asked(), 2);
  engine.Step(1.0 / 60);
  // The new offset is 3600 - 86400 = -82800 s, which is -23 hours.
  EXPECT_NEAR(TimeSync::LastKnownOffset()->TotalHours(), 1 - 24, 1e-3);
}

}  // namespace
