#pragma once
// The entry to the store's in-app review: the live instance hands the request to its review
// component; without either the fallback runs at once.
#include <functional>

#include "core/singleton.h"
#include "engine/ref.h"

class GoogleReviewManager;

class InAppReviewManager : public Singleton<InAppReviewManager> {
 public:
  static void Rate(std::function<void()> onShowFail);
  void RateFunction(std::function<void()> onShowFail);

  // The review component set up with the scene; else the one on this object.
  engine::Ref<GoogleReviewManager> googleRate;

 protected:
  void Awake() override;
};
