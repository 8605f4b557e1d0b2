#pragma once
// The store's in-app review: a request for the review flow, then its launch. Each answers with
// an error code (0 for none) on the main thread in a later frame.
#include <functional>
#include <string>
#include <vector>

namespace sdk {

class InAppReviewService {
 public:
  virtual ~InAppReviewService() = default;
  virtual void RequestReviewFlow(std::function<void(int errorCode)> done) = 0;
  virtual void LaunchReviewFlow(std::function<void(int errorCode)> done) = 0;
};

// The stand-in: answers every request and launch as scripted (the driver's `review`).
class LocalInAppReviewService : public InAppReviewService {
 public:
  enum class Answer { Ok, RequestFails, LaunchFails };
  void RequestReviewFlow(std::function<void(int)> done) override;
  void LaunchReviewFlow(std::function<void(int)> done) override;

  Answer answer = Answer::Ok;
  int requests = 0;
  int launches = 0;
};

}  // namespace sdk
