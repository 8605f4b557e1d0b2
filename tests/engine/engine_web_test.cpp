// The libcurl client against a local server, and the scriptable fake.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "engine/engine.h"
#include "engine/files.h"
#include "support/fake_web_client.h"
#include "support/local_http_server.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Each test gets its own server and engine. The server is declared before the engine, so it is
// destroyed after it, and a request still open when a test ends finds its server up until the
// engine is gone.
class CurlClientTest : public ::testing::Test {
 protected:
  // Runs frames until the answer arrives; the worker thread needs real time, so frames sleep a little.
  std::optional<WebResponse> SendAndWait(WebRequest request, double wallSeconds = 5) {
    std::optional<WebResponse> answer;
    engine.web().Send(std::move(request), [&](const WebResponse& r) { answer = r; });
    // The limit is on the wall clock because engine time runs ahead of it here: a loop pass steps
    // 1/60 s but sleeps only about 2 ms, so counting engine seconds would give up far too early.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!answer && std::chrono::steady_clock::now() < end) {
      engine.Step(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Empty when the limit passed without an answer, so callers must ASSERT_TRUE on the result
    // before they read through it.
    return answer;
  }
  static WebRequest Get(std::string url) {
    WebRequest r;
    r.url = std::move(url);
    return r;
  }

  LocalHttpServer server;
  Engine engine;
};

TEST_F(CurlClientTest, GetReturnsBodyStatusAndLowerCaseHeaders) {
  // The name is sent in mixed case and the value with spaces around it. The client has to lower
  // the name and trim the value for the lookup below to give "yes".
  server.Route("/hello", {200, {{"X-Thing", "  yes "}}, "hello world"});
  auto r = SendAndWait(Get(server.Url("/hello")));
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, "hello world");
  EXPECT_EQ(r->headers["x-thing"], "yes");
}

TEST_F(CurlClientTest, HeadGivesHeadersWithoutBody) {
  // The route has a body on purpose, so that the empty body checked below means something. The
  // check on the request line then proves that a real HEAD went out, not a GET whose body was
  // thrown away.
  server.Route("/time", {200, {{"Date", "Tue, 15 Nov 1994 08:12:31 GMT"}}, "ignored"});
  WebRequest req = Get(server.Url("/time"));
  req.method = WebRequest::Method::Head;
  auto r = SendAndWait(req);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok);
  EXPECT_EQ(r->headers["date"], "Tue, 15 Nov 1994 08:12:31 GMT");
  EXPECT_TRUE(r->body.empty());
  EXPECT_EQ(server.RequestLines().back().substr(0, 5), "HEAD ");
}

TEST_F(CurlClientTest, ErrorStatusIsAFailureWithTheStatus) {
  // No route is set for this path, so the server answers 404. The status must survive although the
  // request counts as failed.
  auto r = SendAndWait(Get(server.Url("/nowhere")));
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->ok);
  EXPECT_EQ(r->status, 404);
  EXPECT_EQ(r->error, "http 404");
}

TEST_F(CurlClientTest, ServerThatNeverAnswersTimesOut) {
  // The last field makes the server hold the request without an answer. The 0.3 s limit lies well
  // below the 5 s that SendAndWait allows, so it is the client's own time-out that ends the wait.
  server.Route("/never", {200, {}, {}, true});
  WebRequest req = Get(server.Url("/never"));
  req.timeoutSeconds = 0.3;
  auto r = SendAndWait(req);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->ok);
  EXPECT_EQ(r->error, "timeout");
}

TEST_F(CurlClientTest, AnswersArriveOnTheMainThreadInALaterFrame) {
  server.Route("/hello", {200, {}, "x"});
  const auto mainThread = std::this_thread::get_id();
  std::thread::id answeredOn;
  // A plain bool is enough, since the answer is expected on the thread that steps the engine. The
  // loop below is bounded, 2000 passes of at least 2 ms or about 4 s, so a lost answer fails the
  // test and does not hang it.
  bool answered = false;
  engine.web().Send(Get(server.Url("/hello")), [&](const WebResponse&) {
    answeredOn = std::this_thread::get_id();
    answered = true;
  });
  EXPECT_FALSE(answered);  // never inside Send
  for (int i = 0; i < 2000 && !answered; ++i) {
    engine.Step(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(answered);
  EXPECT_EQ(answeredOn, mainThread);
}

TEST_F(CurlClientTest, DownloadWritesTheFileWholeAndReportsProgress) {
  // The port in the name keeps test processes that run side by side out of each other's directory.
  // Leftovers of an earlier run are removed first, as an old file could make the checks pass.
  const fs::path dir = fs::temp_directory_path() / ("cavolta_web_" + std::to_string(server.port()));
  fs::remove_all(dir);
  // Neither the directory nor its "Bundles" child exists at this point, so the download has to
  // create both.
  const std::string path = (dir / "Bundles" / "config.bundle").string();
  const std::string content(200000, 'z');
  server.Route("/bundle", {200, {}, content});
  WebRequest req = Get(server.Url("/bundle"));
  req.downloadPath = path;
  std::vector<double> progress;
  req.onProgress = [&](double p) { progress.push_back(p); };
  auto r = SendAndWait(req);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok);
  EXPECT_EQ(files::ReadFile(path), content);
  EXPECT_FALSE(files::Exists(path + ".tmp"));
  // Must be an ASSERT, because back() on an empty vector is undefined. The order check further
  // down allows the same value to be reported twice.
  ASSERT_FALSE(progress.empty());
  EXPECT_DOUBLE_EQ(progress.back(), 1.0);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

  // A failed download leaves the old file alone.
  req.url = server.Url("/gone");
  // The request was copied into the first call, so it still carries the same download path.
  // "/gone" has no route and gives a 404, whose body must not replace the file.
  r = SendAndWait(req);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->ok);
  EXPECT_EQ(files::ReadFile(path), content);
  fs::remove_all(dir);
}

TEST_F(CurlClientTest, RefusedRequestsFailWithoutReachingTheNetwork) {
  struct Case {
    const char* name;
    bool reachable;
    std::string url;
    std::map<std::string, std::string> headers;
    std::string error;
  };
  // Each case has one thing wrong with it, and the expected error tells which check refused it.
  // The line break in the last one would start a second header if it were sent as it stands.
  const std::vector<Case> cases{
      {"offline", false, server.Url("/hello"), {}, "offline"},
      {"file scheme", true, "file:///etc/passwd", {}, "unsupported url"},
      {"no scheme", true, "127.0.0.1/hello", {}, "unsupported url"},
      {"header injection", true, server.Url("/hello"), {{"X-A", "1\r\nX-B: 2"}}, "bad header"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set on every pass because the cases share one engine. Otherwise the first case would leave
    // the network off and the later ones would fail with "offline".
    engine.network().SetReachable(c.reachable);
    WebRequest req = Get(c.url);
    req.headers = c.headers;
    auto r = SendAndWait(req, 1);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
    EXPECT_EQ(r->error, c.error);
  }
  // Checked once after the loop, so a request that leaked out in any of the cases shows up here.
  EXPECT_TRUE(server.RequestLines().empty());
}

TEST(CurlClientShutdown, EngineWithARequestInFlightClosesCleanly) {
  LocalHttpServer server;
  server.Route("/never", {200, {}, {}, true});
  // Lives outside the inner block, as the callback refers to it until the engine is gone.
  bool answered = false;
  {
    Engine engine;
    WebRequest req;
    req.url = server.Url("/never");
    req.timeoutSeconds = 30;
    engine.web().Send(req, [&](const WebResponse&) { answered = true; });
    // Waits up to about 250 ms for the server to see the request, so that it is really in flight
    // when the engine is destroyed. No frame is stepped, so no answer can be delivered meanwhile.
    for (int i = 0; i < 50 && server.RequestLines().empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }  // must join the worker without waiting for the 30 s time-out
  EXPECT_FALSE(answered);
}

// ---- the fake ----

class FakeWebTest : public ::testing::Test {
 protected:
  Engine engine;
  // Members are initialised in the order written, so the engine must stay above this line, which
  // installs the fake into it.
  FakeWebClient& web = FakeWebClient::Install(engine);
  std::vector<WebResponse> answers;
  void Send(const std::string& url) {
    WebRequest r;
    r.url = url;
    engine.web().Send(r, [this](const WebResponse& a) { answers.push_back(a); });
  }
};

TEST_F(FakeWebTest, AnswersNextFrameOrAfterFramesOrNever) {
  // The number is the delay in frames: "/later" is due on the third frame, while "/now" and "/bad"
  // come on the first in the order they were sent. So the count of answers goes 2, 2, 3 over the
  // first three frames.
  web.AnswerOk("/now", "body").AnswerOk("/later", "late", {}, 3).Never("/never").Fail("/bad", "timeout");
  Send("https://x/now");
  Send("https://x/later");
  Send("https://x/never");
  Send("https://x/bad");
  EXPECT_TRUE(answers.empty());
  engine.Step(1.0 / 60);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].body, "body");
  EXPECT_EQ(answers[1].error, "timeout");
  engine.RunFrames(1);
  EXPECT_EQ(answers.size(), 2u);
  engine.RunFrames(1);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[2].body, "late");
  engine.RunFrames(10);
  EXPECT_EQ(answers.size(), 3u);
  // The "/never" request is held, not forgotten. Releasing it supplies its answer, which arrives
  // with the next frame like the others.
  EXPECT_EQ(web.heldCount(), 1u);
  WebResponse released;
  released.error = "cancelled";
  web.ReleaseHeld(released);
  engine.Step(1.0 / 60);
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[3].error, "cancelled");
  EXPECT_EQ(web.CountRequests("https://x/"), 4);
}

TEST_F(FakeWebTest, UnroutedFailsAndOfflineFailsEverything) {
  web.AnswerOk("/ok", "fine");
  Send("https://x/other");
  // The first request still ends with "no route" although the network goes down before the frame
  // that delivers its answer. The second has a matching route and fails all the same.
  engine.network().SetReachable(false);
  Send("https://x/ok");
  engine.Step(1.0 / 60);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].error, "no route");
  EXPECT_EQ(answers[1].error, "offline");
}

TEST_F(FakeWebTest, LaterRoutesWin) {
  web.AnswerOk("/a", "first").AnswerOk("/a", "second");
  Send("https://x/a");
  engine.Step(1.0 / 60);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].body, "second");
}

TEST_F(FakeWebTest, AnswersDueAfterTheFakeIsReplacedAreDropped) {
  web.AnswerOk("/a", "late", {}, 5);
  Send("https://x/a");
  engine.SetWebClient(nullptr);
  // Six frames go past the delay of five, so the answer would have arrived by now if it were still
  // pending.
  engine.RunFrames(6);
  EXPECT_TRUE(answers.empty());
}

}  // namespace
