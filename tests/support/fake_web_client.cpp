/*
 * Records each request, picks its answer from the scripted routes and delivers it through the
 * engine's dispatcher, so done never runs inside Send. An unreachable network is checked first,
 * then the routes from newest to oldest, then the default answer. Requests on a never route wait
 * in held_ until ReleaseHeld.
 */
#include "fake_web_client.h"

#include "engine/files.h"

using engine::WebRequest;
using engine::WebResponse;

FakeWebClient& FakeWebClient::Install(engine::Engine& engine) {
  auto fake = std::make_unique<FakeWebClient>(engine);
  // The reference is taken before ownership moves to the engine, and is valid only as long as the
  // engine keeps this client.
  FakeWebClient& ref = *fake;
  engine.SetWebClient(std::move(fake));
  return ref;
}

FakeWebClient::FakeWebClient(engine::Engine& engine) : engine_(engine) { default_.error = "no route"; }

// Answers still queued in the dispatcher look at this flag and drop themselves, so no callback
// fires after the client is gone.
FakeWebClient::~FakeWebClient() { *alive_ = false; }

FakeWebClient& FakeWebClient::Answer(const std::string& urlFragment, WebResponse response, int afterFrames) {
  routes_.push_back({urlFragment, std::move(response), afterFrames, false});
  return *this;
}

FakeWebClient& FakeWebClient::AnswerOk(const std::string& urlFragment, std::string body,
                                       std::map<std::string, std::string> headers, int afterFrames) {
  WebResponse r;
  r.ok = true;
  r.status = 200;
  r.body = std::move(body);
  r.headers = std::move(headers);
  return Answer(urlFragment, std::move(r), afterFrames);
}

FakeWebClient& FakeWebClient::Fail(const std::string& urlFragment, std::string reason, int afterFrames) {
  WebResponse r;
  r.error = std::move(reason);
  return Answer(urlFragment, std::move(r), afterFrames);
}

FakeWebClient& FakeWebClient::Never(const std::string& urlFragment) {
  routes_.push_back({urlFragment, {}, 0, true});
  return *this;
}

int FakeWebClient::CountRequests(const std::string& urlFragment) const {
  int n = 0;
  for (const auto& r : requests_) n += r.url.find(urlFragment) != std::string::npos ? 1 : 0;
  return n;
}

void FakeWebClient::Send(WebRequest request, std::function<void(const WebResponse&)> done) {
  // Recorded before anything is decided, so CountRequests includes offline, held and unrouted
  // requests.
  requests_.push_back(request);
  if (followNetwork_ && !engine_.network().reachable()) {
    WebResponse offline;
    offline.error = "offline";
    Deliver(std::move(request), std::move(done), std::move(offline), 0);
    return;
  }
  for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
    if (request.url.find(it->fragment) == std::string::npos) continue;
    if (it->never) {
      held_.push_back({std::move(request), std::move(done)});
      return;
    }
    Deliver(std::move(request), std::move(done), it->response, it->afterFrames);
    return;
  }
  Deliver(std::move(request), std::move(done), default_, 0);
}

void FakeWebClient::ReleaseHeld(const WebResponse& response) {
  std::vector<Held> held;
  // The list is emptied first, so a request held later waits for the next release.
  held.swap(held_);
  for (auto& h : held) Deliver(std::move(h.request), std::move(h.done), response, 0);
}

void FakeWebClient::Deliver(WebRequest request, std::function<void(const WebResponse&)> done, WebResponse response,
                            int afterFrames) {
  // A download writes its file as the real client does: whole, and only for a 2xx answer.
  auto answer = [request = std::move(request), done = std::move(done), response = std::move(response)]() mutable {
    if (!request.downloadPath.empty() && response.ok) {
      // A failed write turns the success into an error before done sees it. The body is cleared
      // either way, since a download's content belongs in the file.
      if (!engine::files::WriteFileAtomic(request.downloadPath, response.body)) {
        response.ok = false;
        response.error = "cannot write file";
      }
      response.body.clear();
      if (response.ok && request.onProgress) request.onProgress(1.0);
    }
    if (done) done(response);
  };
  // The dispatcher runs an action at the start of the next frame; re-posting counts frames.
  struct Countdown {
    std::weak_ptr<bool> alive;
    engine::MainThreadDispatcher* dispatcher;
    int framesLeft;
    std::shared_ptr<std::function<void()>> answer;
    void operator()() {
      auto a = alive.lock();
      if (!a || !*a) return;
      // With afterFrames at 3 the count falls to 2 and 1, posting again each time, and the answer
      // runs on the third turn. Values below 1 are raised to 1.
      if (--framesLeft > 0) {
        dispatcher->Post(*this);
        return;
      }
      (*answer)();
    }
  };
  engine_.dispatcher().Post(Countdown{alive_, &engine_.dispatcher(), afterFrames < 1 ? 1 : afterFrames,
                                      std::make_shared<std::function<void()>>(std::move(answer))});
}
