/*
 * Answers review requests and launches with a scripted code, counting the calls and posting the
 * answer through the engine's dispatcher so that it never arrives inside the call.
 */
#include "sdk/in_app_review_service.h"

#include "engine/engine.h"

namespace sdk {

namespace {
constexpr int kReviewError = -100;
void Later(std::function<void()> action) { engine::Engine::Current().dispatcher().Post(std::move(action)); }
}  // namespace

void LocalInAppReviewService::RequestReviewFlow(std::function<void(int)> done) {
  ++requests;
  // Chosen now, so changing answer before the callback runs does not alter it.
  const int code = answer == Answer::RequestFails ? kReviewError : 0;
  Later([done = std::move(done), code] { done(code); });
}

void LocalInAppReviewService::LaunchReviewFlow(std::function<void(int)> done) {
  ++launches;
  const int code = answer == Answer::LaunchFails ? kReviewError : 0;
  Later([done = std::move(done), code] { done(code); });
}

}  // namespace sdk
