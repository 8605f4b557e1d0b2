#pragma once
// The client over the remote-configuration service. It always reports exactly once: a service
// that never answers (dependencies unavailable, a fetch left pending, a failure without a known
// reason) is reported offline once the bound has passed.
#include <memory>

#include "core/remote_config.h"
#include "engine/event.h"
#include "sdk/remote_config_service.h"

class FirebaseRemoteConfig : public IRemoteConfig {
 public:
  FirebaseRemoteConfig(std::shared_ptr<sdk::RemoteConfigService> service, double boundSeconds);
  ~FirebaseRemoteConfig() override;

  void Init(const std::map<std::string, std::string>& defaults, std::function<void(bool)> complete) override;
  std::string GetValueString(const std::string& key, const std::string& defaultValue) const override;

 private:
  struct Pending;  // shared with the service's callbacks so a late answer after us is dropped
  void OnFetched(sdk::FetchTaskOutcome outcome);
  static void Report(const std::shared_ptr<Pending>& pending, bool online);

  std::shared_ptr<sdk::RemoteConfigService> service_;
  double boundSeconds_;
  sdk::DependencyStatus _dependencyStatus = sdk::DependencyStatus::UnavailableOther;
  std::shared_ptr<Pending> pending_;
};
