/*
 * Checks how HTTP dates are parsed and how two time sources answer, one following the device clock
 * and one asking over the web. The fixture freezes the device clock at a known second, so answers
 * can be compared in microseconds. Requests go through one helper that asks, steps the engine one
 * frame and hands back what arrived. Those steps add up within a test, so later expected times
 * include the earlier frames.
 */
#include "sdk/time_server.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/fake_web_client.h"

namespace {

// 2024-01-01T00:00:00Z.
constexpr std::int64_t kDeviceSeconds = 1704067200LL;

// The first three rows are one instant in three forms. Day and hour are held to the calendar: 29
// Feb 2024 is read, 30 Feb and hour 25 are not.
TEST(HttpDate, ParsesTheThreeFormsAndRefusesTheRest) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> utcSeconds;
  } cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
      {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777},
      {"Sun Nov  6 08:49:37 1994", 784111777},
      {"Thu, 29 Feb 2024 23:59:59 GMT", 1709251199},
      {"Mon, 01 Jan 2024 00:00:00 GMT", kDeviceSeconds},
      {"Thu, 30 Feb 2024 10:00:00 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 25:49:37 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 08:49 GMT", std::nullopt},
      {"Sun, 06 Nov 19940 08:49:37 GMT", std::nullopt},
      {"06 Nov 1994", std::nullopt},
      {"", std::nullopt},
      {"garbage", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(sdk::ParseHttpDate(c.text), c.utcSeconds) << c.text;
}

struct TimeServerTest : ::testing::Test {
  TimeServerTest() { engine.clock().Freeze(kDeviceSeconds * 1000000); }
  // The outer optional is empty when no answer came within the frame; the inner one is empty when
  // an answer came without a time.
  std::optional<std::optional<std::int64_t>> AskOnce(sdk::TimeServer& server) {
    std::optional<std::optional<std::int64_t>> got;
    server.Ask(3, [&](std::optional<std::int64_t> t) { got = t; });
    EXPECT_FALSE(got) << "answers come in a later frame";
    engine.Step(1.0 / 60);
    return got;
  }
  engine::Engine engine;
};

TEST_F(TimeServerTest, TheStandInFollowsTheDeviceClockAndItsScript) {
  sdk::LocalTimeServer server;
  auto got = AskOnce(server);
  ASSERT_TRUE(got && *got);
  EXPECT_NEAR(static_cast<double>(**got - kDeviceSeconds * 1000000) / 1e6, 1.0 / 60, 1e-3);

  engine.clock().Advance(86400);
  server.SetOffset(-30);
  got = AskOnce(server);
  ASSERT_TRUE(got && *got);
  // One day forward, 30 seconds back by the offset, and two frames since the freeze, one for each
  // ask so far.
  EXPECT_NEAR(static_cast<double>(**got - kDeviceSeconds * 1000000) / 1e6, 86400 - 30 + 2.0 / 60, 1e-3);

  server.SetMode(sdk::LocalTimeServer::Mode::Fail);
  got = AskOnce(server);
  ASSERT_TRUE(got);
  EXPECT_FALSE(*got);

  server.SetMode(sdk::LocalTimeServer::Mode::Never);
  EXPECT_FALSE(AskOnce(server));
  EXPECT_EQ(server.asked(), 4);
  EXPECT_EQ(server.Describe(), "time server: stand-in, never answers; asked 4 times");
}

TEST_F(TimeServerTest, TheWebServerReadsTheDateHeader) {
  FakeWebClient& web = FakeWebClient::Install(engine);
  sdk::WebTimeServer server("https://time.test/");
  web.AnswerOk("time.test", "", {{"date", "Mon, 01 Jan 2024 01:00:00 GMT"}});
  auto got = AskOnce(server);
  ASSERT_TRUE(got && *got);
  EXPECT_EQ(**got, (kDeviceSeconds + 3600) * 1000000);
  ASSERT_EQ(web.requests().size(), 1u);
  EXPECT_EQ(web.requests()[0].method, engine::WebRequest::Method::Head);
  EXPECT_EQ(web.requests()[0].timeoutSeconds, 3);

  // This answer carries a readable date, so it must fail on its status; the other two fail on the
  // date text and on the request itself.
  engine::WebResponse serverError;
  serverError.status = 500;
  serverError.headers["date"] = "Mon, 01 Jan 2024 01:00:00 GMT";
  for (const engine::WebResponse& answer :
       {serverError, engine::WebResponse{true, 200, "", {{"date", "not a date"}}, ""},
        engine::WebResponse{false, 0, "timeout", {}, ""}}) {
    web.Answer("time.test", answer);
    got = AskOnce(server);
    ASSERT_TRUE(got);
    EXPECT_FALSE(*got) << answer.status << answer.error;
  }
}

}  // namespace
