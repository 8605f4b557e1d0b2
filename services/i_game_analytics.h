#pragma once
// An analytics service as the analytics manager registers it, and its three wrappers.
#include <memory>
#include <string>

#include "sdk/adjust_service.h"
#include "sdk/analytics_service.h"
#include "sdk/appsflyer_service.h"

class IGameAnalytics {
 public:
  virtual ~IGameAnalytics() = default;
  virtual void Init() = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual const char* Name() const = 0;
};

// The analytics service: stores user properties.
class FirebaseAnalytics : public IGameAnalytics {
 public:
  explicit FirebaseAnalytics(std::shared_ptr<sdk::AnalyticsService> service) : service_(std::move(service)) {}
  void Init() override {}
  void SetUserProperty(const std::string& name, const std::string& value) override {
    if (service_) service_->SetUserProperty(name, value);
  }
  const char* Name() const override { return "firebase"; }

 private:
  std::shared_ptr<sdk::AnalyticsService> service_;
};

// The first attribution service: initialised at construction, started by Init.
class AppsflyerAnalytics : public IGameAnalytics {
 public:
  AppsflyerAnalytics(std::shared_ptr<sdk::AppsflyerService> service, const std::string& devKey, const std::string& appID,
                     std::string customerUserId);
  void Init() override;
  void SetUserProperty(const std::string&, const std::string&) override {}
  const char* Name() const override { return "appsflyer"; }

 private:
  std::shared_ptr<sdk::AppsflyerService> service_;
  std::string customerUserId_;
};

// The second attribution service: started at construction.
class AdjustAnalytics : public IGameAnalytics {
 public:
  AdjustAnalytics(std::shared_ptr<sdk::AdjustService> service, const std::string& appTokenIOS,
                  const std::string& appTokenAndroid, sdk::AdjustEnvironment environment, sdk::AdjustLogLevel logLevel);
  void Init() override {}
  void SetUserProperty(const std::string&, const std::string&) override {}
  const char* Name() const override { return "adjust"; }
};
