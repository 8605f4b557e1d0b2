#pragma once
// Scriptable ad networks for tests: every answer comes at once, in the call that asks for it, so a
// test sees each step of an ad's life without waiting for frames.
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/bidding_ads_service.h"
#include "sdk/mediation_ads_service.h"

class FakeMediationAdsService : public sdk::MediationAdsService {
 public:
  bool answerInit = true;   // false: initialisation never reports
  bool fill = true;         // loads succeed at once (false: they fail at once)
  bool answerLoads = true;  // false: loads never report
  sdk::AdShowOutcome outcome = sdk::AdShowOutcome::Complete;  // what every show does
  double revenue = 0.002;
  std::map<sdk::AdFormat, int> loads, shows;
  std::map<sdk::AdFormat, std::vector<double>> loadTimes;  // unscaled seconds of each load
  int initCalls = 0;
  bool bannerOnScreen = false;

  // A loaded ad of the format, without a load event.
  void MakeReady(sdk::AdFormat format) { ready_[format] = true; }
  // Ends the show now running as a platform would much later: the reward (rewarded ads), then the close.
  void FinishShow(bool rewarded);
  void FailLoad(sdk::AdFormat format);

  void SetListener(Listener listener) override { listener_ = std::move(listener); }
  void SetSdkKey(const std::string&) override {}
  void SetVerboseLogging(bool) override {}
  void InitializeSdk() override;
  void SetCreativeDebuggerEnabled(bool) override {}
  void SetUserId(const std::string&) override {}
  void ShowMediationDebugger() override {}
  void CreateBanner(const std::string& unit) override;
  void ShowBanner(const std::string&) override { bannerOnScreen = ready_[sdk::AdFormat::Banner]; }
  void HideBanner(const std::string&) override { bannerOnScreen = false; }
  void DestroyBanner(const std::string&) override { ready_[sdk::AdFormat::Banner] = bannerOnScreen = false; }
  void Load(sdk::AdFormat format, const std::string& unit) override;
  bool IsReady(sdk::AdFormat format, const std::string&) const override {
    auto it = ready_.find(format);
    return it != ready_.end() && it->second;
  }
  void Show(sdk::AdFormat format, const std::string& unit) override;

 private:
  sdk::AdInfo Info(sdk::AdFormat format) const { return {"unit", format, "FakeNetwork", revenue}; }
  Listener listener_;
  std::map<sdk::AdFormat, bool> ready_;
  std::optional<sdk::AdFormat> showing_;
};
