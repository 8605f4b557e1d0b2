/*
 * Runs one review request as a routine: ask for the flow, wait, launch it, wait again, and call
 * the fallback on failure. The service answers through callbacks that fill a shared record, which
 * the routine polls each frame until a deadline. A stored count of earlier successful launches
 * decides whether the fallback also follows a success.
 */
#include "services/google_review_manager.h"

#include "core/data_helper.h"
#include "core/launch_options.h"
#include "core/routine_helper.h"
#include "engine/engine.h"
#include "engine/log.h"

void GoogleReviewManager::Init() {
  // A service handed in earlier through SetService stays in place.
  if (!_reviewManager) _reviewManager = LaunchOptions::Current().InAppReview();
}

void GoogleReviewManager::StopTimer() {
  if (timer_.Valid()) StopRoutine(timer_);
  timer_ = {};
}

void GoogleReviewManager::ShowReviewInApp(std::function<void()> onShowFail) {
  StartRoutine(RequestPlayReviewInfo(std::move(onShowFail)));
}

namespace {
// Shared by the callback and the routine, so an answer arriving after the deadline still writes to
// live memory.
struct Answer {
  bool done = false;
  int code = 0;
};
// Whether the answer came or its time ran out (unscaled time).
std::function<bool()> AnsweredOrLate(std::shared_ptr<Answer> answer, double seconds) {
  // The deadline is fixed once: at 100 s with a limit of 10 the wait ends at 110 s, answered or
  // not.
  const double deadline = engine::Engine::Current().time().unscaledTime + seconds;
  return [answer, deadline] { return answer->done || engine::Engine::Current().time().unscaledTime >= deadline; };
}
std::function<void(int)> Keep(std::shared_ptr<Answer> answer) {
  return [answer](int code) {
    answer->code = code;
    answer->done = true;
  };
}
}  // namespace

engine::Routine GoogleReviewManager::RequestPlayReviewInfo(std::function<void()> onShowFail) {
  auto fail = [onShowFail] {
    if (onShowFail) onShowFail();
  };
  // A timer left by an earlier request would still call that request's fallback.
  StopTimer();
  if (!_reviewManager) {
    fail();
    co_return;
  }
  auto request = std::make_shared<Answer>();
  _reviewManager->RequestReviewFlow(Keep(request));
  std::function<bool()> requestOver = AnsweredOrLate(request, answerLimitSeconds);
  // Frame by frame: a capturing condition handed to co_await does not survive this compiler.
  while (!requestOver()) co_await engine::NextFrame{};
  // The code starts at 0, which also means success, so done has to be tested as well. A timeout is
  // logged as -1.
  if (!request->done || request->code != 0) {
    fail();
    engine::Log::Error("Failed RequestPlayReviewInfo. Error: {}", request->done ? request->code : -1);
    co_return;
  }

  auto launch = std::make_shared<Answer>();
  _reviewManager->LaunchReviewFlow(Keep(launch));
  const int count = DataHelper::GetInt(kCountSetting, 0);
  // When the launch takes longer than 2 s the timer calls the fallback and the end of the routine
  // calls it again, so the callback must tolerate a second call.
  if (count > 0) timer_ = StartRoutine(RoutineHelper::DoSomeThing(2, onShowFail));
  std::function<bool()> launchOver = AnsweredOrLate(launch, answerLimitSeconds);
  while (!launchOver()) co_await engine::NextFrame{};
  // A flow that ends sooner must not be followed by the timer's call.
  StopTimer();
  if (!launch->done || launch->code != 0) {
    fail();
    engine::Log::Error("Failed RequestPlayReviewInfo. Error: {}", launch->done ? launch->code : -1);
    co_return;
  }
  if (count > 0) fail();
  // Reached only after a successful launch, so failures leave the count alone. The first success
  // stores 1, and from the next request on the fallback follows every launch.
  DataHelper::SetInt(kCountSetting, count + 1);
}
