#pragma once
// A remote-configuration service whose answers a test scripts: success, throttling, an error, a
// failure without reason, a fetch left pending, no answer at all, unavailable dependencies, and
// how many frames late each answer comes.
#include <map>
#include <string>

#include "sdk/remote_config_service.h"

class FakeRemoteConfigService : public sdk::RemoteConfigService {
 public:
  enum class Outcome { Success, Throttled, Error, UnknownFailure, Pending, NeverAnswers, DependenciesUnavailable };

  Outcome outcome = Outcome::Success;
  int answerDelayFrames = 0;                 // extra frames before each answer
  std::map<std::string, std::string> values;  // what a successful fetch brings

  void CheckAndFixDependencies(std::function<void(sdk::DependencyStatus)> done) override;
  void SetDefaults(const std::map<std::string, std::string>& defaults) override { defaults_ = defaults; }
  void Fetch(double cacheExpirationSeconds, std::function<void(sdk::FetchTaskOutcome)> done) override;
  sdk::FetchInfo Info() const override { return info_; }
  void Activate(std::function<void()> done) override;
  std::string GetValue(const std::string& key) const override;

  int fetchCount = 0;
  int activateCount = 0;

 private:
  void Answer(std::function<void()> action, int framesLeft);
  sdk::FetchInfo info_;
  std::map<std::string, std::string> defaults_, fetched_, active_;
};
