#pragma once
// The request to the store's in-app review service: ask for the review flow, launch it, and
// fall back to the store page when it cannot show. On a device where a review was launched
// before, the store may show nothing, so the store page follows the flow (or 2 s of it).
#include <functional>
#include <memory>

#include "engine/game_object.h"
#include "engine/routine.h"
#include "sdk/in_app_review_service.h"

class GoogleReviewManager : public engine::Component {
 public:
  static constexpr const char* kCountSetting = "google_count_rate";
  // Seconds a request or a launch may take before it counts as failed.
  double answerLimitSeconds = 10;

  // Takes the review-service client.
  void Init();
  void ShowReviewInApp(std::function<void()> onShowFail);
  void SetService(std::shared_ptr<sdk::InAppReviewService> service) { _reviewManager = std::move(service); }

 private:
  engine::Routine RequestPlayReviewInfo(std::function<void()> onShowFail);
  void StopTimer();
  std::shared_ptr<sdk::InAppReviewService> _reviewManager;
  engine::RoutineId timer_;
};
