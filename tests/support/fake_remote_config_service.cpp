/*
 * Answers the remote configuration calls through the engine's dispatcher, as the chosen outcome
 * dictates. Values move in two steps: a successful Fetch copies them to fetched_, and Activate
 * makes them visible to GetValue.
 */
#include "support/fake_remote_config_service.h"

#include "engine/engine.h"

void FakeRemoteConfigService::Answer(std::function<void()> action, int framesLeft) {
  // Each post uses up one dispatcher turn. With framesLeft at 2 the action is posted three times,
  // carrying 2, 1 and 0, and runs on the third.
  engine::Engine::Current().dispatcher().Post([this, action = std::move(action), framesLeft]() mutable {
    if (framesLeft > 0)
      Answer(std::move(action), framesLeft - 1);
    else
      action();
  });
}

void FakeRemoteConfigService::CheckAndFixDependencies(std::function<void(sdk::DependencyStatus)> done) {
  if (outcome == Outcome::NeverAnswers) return;
  const auto status = outcome == Outcome::DependenciesUnavailable ? sdk::DependencyStatus::UnavailableOther
                                                                  : sdk::DependencyStatus::Available;
  Answer([done = std::move(done), status] { done(status); }, answerDelayFrames);
}

void FakeRemoteConfigService::Fetch(double, std::function<void(sdk::FetchTaskOutcome)> done) {
  ++fetchCount;
  using S = sdk::LastFetchStatus;
  using R = sdk::FetchFailureReason;
  // Faulted unless the fetch succeeds, so a pending fetch also reports a faulted task while Info()
  // says Pending.
  auto result = sdk::FetchTaskOutcome::Faulted;
  switch (outcome) {
    case Outcome::Success:
      info_ = {S::Success, R::None, engine::Engine::Current().clock().UtcNowMicros(), 0};
      fetched_ = values;
      result = sdk::FetchTaskOutcome::Completed;
      break;
    case Outcome::Throttled: info_ = {S::Failure, R::Throttled, 0, 3'600'000'000}; break;
    case Outcome::Error: info_ = {S::Failure, R::Error, 0, 0}; break;
    case Outcome::UnknownFailure: info_ = {S::Failure, R::Unknown, 0, 0}; break;
    case Outcome::Pending: info_ = {S::Pending, R::None, 0, 0}; break;
    case Outcome::NeverAnswers:
    case Outcome::DependenciesUnavailable: return;
  }
  Answer([done = std::move(done), result] { done(result); }, answerDelayFrames);
}

void FakeRemoteConfigService::Activate(std::function<void()> done) {
  ++activateCount;
  // After a failed fetch the values activated earlier stay in force, though done is still called.
  if (info_.lastFetchStatus == sdk::LastFetchStatus::Success) active_ = fetched_;
  Answer(std::move(done), answerDelayFrames);
}

std::string FakeRemoteConfigService::GetValue(const std::string& key) const {
  // An activated value wins over the default even when it is empty. A key found in neither gives
  // an empty string.
  if (auto it = active_.find(key); it != active_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return "";
}
