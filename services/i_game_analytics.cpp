/*
 * Sets up the two attribution services behind the common analytics interface, one in two stages
 * and the other entirely in its constructor; with a null service both do nothing.
 */
#include "services/i_game_analytics.h"

#include "engine/log.h"

AppsflyerAnalytics::AppsflyerAnalytics(std::shared_ptr<sdk::AppsflyerService> service, const std::string& devKey,
                                       const std::string& appID, std::string customerUserId)
    : service_(std::move(service)), customerUserId_(std::move(customerUserId)) {
  if (service_)
    service_->Initialize(devKey, appID, [](int status) {
      // Captures nothing, so a late answer does not depend on this object.
      engine::Log::Debug("AppsFlyerOnRequestResponse status code {}", status);
    });
}

void AppsflyerAnalytics::Init() {
  if (!service_) return;
  // The user id goes in before Start so that the first session already carries it.
  service_->SetCustomerUserId(customerUserId_);
  service_->Start();
  service_->StartAdRevenue();
}

AdjustAnalytics::AdjustAnalytics(std::shared_ptr<sdk::AdjustService> service, const std::string& /*appTokenIOS*/,
                                 const std::string& appTokenAndroid, sdk::AdjustEnvironment environment,
                                 sdk::AdjustLogLevel logLevel) {
  // The service is not kept, as nothing is called on it after this.
  if (service) service->Start(appTokenAndroid, environment, logLevel);
}
