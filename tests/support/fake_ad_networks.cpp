/*
 * Plays an ad network by calling the listener inside the request itself, steered by the public
 * switches. A load makes its format ready, a show uses that up, and FinishShow ends a show with
 * the reward before the close.
 */
#include "support/fake_ad_networks.h"

#include "engine/time.h"

void FakeMediationAdsService::InitializeSdk() {
  ++initCalls;
  if (answerInit && listener_.initialized) listener_.initialized();
}

void FakeMediationAdsService::CreateBanner(const std::string& unit) { Load(sdk::AdFormat::Banner, unit); }

void FakeMediationAdsService::Load(sdk::AdFormat format, const std::string&) {
  ++loads[format];
  loadTimes[format].push_back(engine::Time::unscaledTime());
  if (!answerLoads) return;
  if (!fill) {
    FailLoad(format);
    return;
  }
  ready_[format] = true;
  if (listener_.loaded) listener_.loaded(Info(format));
}

void FakeMediationAdsService::FailLoad(sdk::AdFormat format) {
  ready_[format] = false;
  if (listener_.loadFailed) listener_.loadFailed(format, "unit", 204);
}

void FakeMediationAdsService::Show(sdk::AdFormat format, const std::string&) {
  ++shows[format];
  ready_[format] = false;
  if (outcome == sdk::AdShowOutcome::Fail) {
    if (listener_.displayFailed) listener_.displayFailed(Info(format), -23);
    return;
  }
  showing_ = format;
  if (listener_.displayed) listener_.displayed(Info(format));
  if (listener_.revenuePaid) listener_.revenuePaid(Info(format));
  // The show stays open with showing_ set, so the test ends it later through FinishShow.
  if (outcome == sdk::AdShowOutcome::Never) return;
  FinishShow(outcome == sdk::AdShowOutcome::Complete);
}

void FakeMediationAdsService::FinishShow(bool rewarded) {
  if (!showing_) return;
  const sdk::AdFormat format = *showing_;
  // Cleared before the callbacks, so a listener may start another show from inside them without
  // having it wiped afterwards.
  showing_.reset();
  if (rewarded && format == sdk::AdFormat::Rewarded && listener_.rewardReceived) listener_.rewardReceived(Info(format));
  if (listener_.hidden) listener_.hidden(Info(format));
}
