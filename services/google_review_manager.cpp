#include "services/google_review_manager.h"

#include "core/data_helper.h"
#include "core/launch_options.h"
#include "core/routine_helper.h"
#include "engine/engine.h"
#include "engine/log.h"

void GoogleReviewManager::Init() {
  if (!_reviewManager) _reviewManager = LaunchOptions::Current().InAppReview();
}

void GoogleReviewManager::ShowReviewInApp(std::function<void()> onShowFail) {
  StartRoutine(RequestPlayReviewInfo(std::move(onShowFail)));
}

engine::Routine GoogleReviewManager::RequestPlayReviewInfo(std::function<void()> onShowFail) {
  auto fail = [onShowFail] {
    if (onShowFail) onShowFail();
  };
  StopRoutine(timer_);
  if (!_reviewManager) {
    fail();
    co_return;
  }
  auto& time = engine::Engine::Current().time();
  struct Answer {
    bool done = false;
    int code = 0;
  };
  auto request = std::make_shared<Answer>();
  _reviewManager->RequestReviewFlow([request](int code) {
    request->code = code;
    request->done = true;
  });
  double deadline = time.unscaledTime + answerLimitSeconds;
  co_await engine::WaitUntil{[request, &time, deadline] { return request->done || time.unscaledTime >= deadline; }};
  if (!request->done || request->code != 0) {
    fail();
    engine::Log::Error("Failed RequestPlayReviewInfo. Error: {}", request->done ? request->code : -1);
    co_return;
  }

  auto launch = std::make_shared<Answer>();
  _reviewManager->LaunchReviewFlow([launch](int code) {
    launch->code = code;
    launch->done = true;
  });
  const int count = DataHelper::GetInt(kCountSetting, 0);
  if (count > 0) timer_ = StartRoutine(RoutineHelper::DoSomeThing(2, onShowFail));
  deadline = time.unscaledTime + answerLimitSeconds;
  co_await engine::WaitUntil{[launch, &time, deadline] { return launch->done || time.unscaledTime >= deadline; }};
  StopRoutine(timer_);
  if (!launch->done || launch->code != 0) {
    fail();
    engine::Log::Error("Failed RequestPlayReviewInfo. Error: {}", launch->done ? launch->code : -1);
    co_return;
  }
  if (count > 0) fail();
  DataHelper::SetInt(kCountSetting, count + 1);
}
