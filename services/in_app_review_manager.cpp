/*
 * Hands a review request from the static entry through the live instance to the review component,
 * and runs the fallback at the first link that is missing.
 */
#include "services/in_app_review_manager.h"

#include "services/google_review_manager.h"

void InAppReviewManager::Awake() {
  Singleton<InAppReviewManager>::Awake();
  if (!googleRate) googleRate = engine::Ref<GoogleReviewManager>(GetComponent<GoogleReviewManager>());
  // Done in Awake so that the component has its service before a request arrives.
  if (GoogleReviewManager* review = googleRate.Get()) review->Init();
}

void InAppReviewManager::Rate(std::function<void()> onShowFail) {
  if (InAppReviewManager* live = Instance()) {
    live->RateFunction(std::move(onShowFail));
    return;
  }
  if (onShowFail) onShowFail();
}

void InAppReviewManager::RateFunction(std::function<void()> onShowFail) {
  if (GoogleReviewManager* review = googleRate.Get()) {
    review->ShowReviewInApp(std::move(onShowFail));
    return;
  }
  if (onShowFail) onShowFail();
}
