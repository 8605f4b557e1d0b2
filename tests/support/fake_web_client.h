#pragma once
// A scriptable web client for tests: routes by URL fragment answer at the next frame, after N
// frames, or never; every request is recorded. Install it with FakeWebClient::Install(engine).
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/web.h"

class FakeWebClient : public engine::WebClient {
 public:
  // Creates a fake and makes it the engine's web client; the engine owns it.
  static FakeWebClient& Install(engine::Engine& engine);

  explicit FakeWebClient(engine::Engine& engine);
  ~FakeWebClient() override;

  // The first route whose fragment occurs in the request's URL answers it (latest routes first).
  // Answers come through the dispatcher: at the start of the next frame, or `afterFrames` frames on.
  FakeWebClient& Answer(const std::string& urlFragment, engine::WebResponse response, int afterFrames = 0);
  FakeWebClient& AnswerOk(const std::string& urlFragment, std::string body = {},
                          std::map<std::string, std::string> headers = {}, int afterFrames = 0);
  FakeWebClient& Fail(const std::string& urlFragment, std::string reason, int afterFrames = 0);
  // Requests that match are held; ReleaseHeld answers them with the given response.
  FakeWebClient& Never(const std::string& urlFragment);
  void ReleaseHeld(const engine::WebResponse& response);
  // What a request with no route gets (by default a failure "no route").
  void SetDefault(engine::WebResponse response) { default_ = std::move(response); }
  // When true (the default), an unreachable network fails every request with "offline", as the real client does.
  void SetFollowNetwork(bool follow) { followNetwork_ = follow; }

  void Send(engine::WebRequest request, std::function<void(const engine::WebResponse&)> done) override;

  const std::vector<engine::WebRequest>& requests() const { return requests_; }
  int CountRequests(const std::string& urlFragment) const;
  std::size_t heldCount() const { return held_.size(); }

 private:
  struct Route {
    std::string fragment;
    engine::WebResponse response;
    int afterFrames = 0;
    bool never = false;
  };
  struct Held {
    engine::WebRequest request;
    std::function<void(const engine::WebResponse&)> done;
  };
  void Deliver(engine::WebRequest request, std::function<void(const engine::WebResponse&)> done,
               engine::WebResponse response, int afterFrames);

  engine::Engine& engine_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<Route> routes_;
  std::vector<Held> held_;
  std::vector<engine::WebRequest> requests_;
  engine::WebResponse default_;
  bool followNetwork_ = true;
};
