#pragma once
// What the launcher (the driver, a test, a benchmark) tells the game before it boots.
#include <memory>
#include <string>

#include "sdk/adjust_service.h"
#include "sdk/analytics_service.h"
#include "sdk/appsflyer_service.h"
#include "sdk/cloud_storage_service.h"
#include "sdk/consent_service.h"
#include "sdk/local_ad_slot.h"
#include "sdk/in_app_review_service.h"
#include "sdk/messaging_service.h"
#include "sdk/remote_config_service.h"
#include "sdk/time_server.h"
#include "sdk/tracking_service.h"
#include "sdk/store_service.h"

struct LaunchOptions {
  // The remote configuration cannot be fetched (--offline).
  bool offline = false;
  // The remote-configuration document (--remote-config FILE); empty: no document, the fetch fails.
  std::string remoteConfigFile;
  // Bound, in seconds of unscaled time, on each outside answer start-up waits for (remote
  // configuration, consent, configuration bundle, each ad network, the store).
  double serviceWaitSeconds = 5;
  // A remote-configuration service of the launcher's own (tests); none: the local stand-in.
  std::shared_ptr<sdk::RemoteConfigService> remoteConfigService;
  // Analytics and attribution services of the launcher's own (tests); none: the local stand-ins.
  std::shared_ptr<sdk::AnalyticsService> analyticsService;
  std::shared_ptr<sdk::AppsflyerService> appsflyerService;
  std::shared_ptr<sdk::AdjustService> adjustService;
  std::shared_ptr<sdk::MessagingService> messagingService;
  // The network time server; none: a local stand-in that answers the device clock.
  std::shared_ptr<sdk::TimeServer> timeServer;

  // The platform store; none: a local stand-in over the engine's data folder, made on first use.
  std::shared_ptr<sdk::StoreService> storeService;

  // The folder the cloud-storage stand-in serves bundle files from (--bundles DIR); empty: none.
  std::string bundlesDir;
  // The cloud storage of the content service; made from `bundlesDir` on first use. The driver
  // keeps it across restarts so its scripted answers hold.
  std::shared_ptr<sdk::CloudStorageService> cloudStorageService;
  // The script of the local ad networks (the driver's `ads`), kept across restarts on one data folder.
  std::shared_ptr<sdk::LocalAdScript> adScript;
  std::string adScriptDataDir;

  std::shared_ptr<sdk::CloudStorageService> CloudStorage() {
    if (!cloudStorageService) cloudStorageService = std::make_shared<sdk::LocalCloudStorageService>(bundlesDir);
    return cloudStorageService;
  }

  // The store's in-app review; the local stand-in unless the launcher set one. Kept across
  // restarts like the cloud storage.
  std::shared_ptr<sdk::InAppReviewService> inAppReviewService;
  std::shared_ptr<sdk::InAppReviewService> InAppReview() {
    if (!inAppReviewService) inAppReviewService = std::make_shared<sdk::LocalInAppReviewService>();
    return inAppReviewService;
  }

  // The consent platform and the phone's tracking authorisation; the local stand-ins unless the
  // launcher set its own. The driver keeps them across restarts on one data folder, so what it
  // scripted holds; the choices themselves live in the data folder's settings.
  std::shared_ptr<sdk::ConsentService> consentService;
  std::shared_ptr<sdk::TrackingService> trackingService;
  std::string privacyDataDir;
  sdk::ConsentService* Consent() {
    if (!consentService) consentService = std::make_shared<sdk::LocalConsentService>();
    return consentService.get();
  }
  sdk::TrackingService* Tracking() {
    if (!trackingService) trackingService = std::make_shared<sdk::LocalTrackingService>();
    return trackingService.get();
  }

  // The options of this process; the launcher sets them before it loads the first scene.
  static LaunchOptions& Current() {
    static LaunchOptions options;
    return options;
  }

  // The service to use: the launcher's own, else the local stand-in over the options above.
  std::shared_ptr<sdk::RemoteConfigService> MakeRemoteConfigService() const {
    if (remoteConfigService) return remoteConfigService;
    return std::make_shared<sdk::LocalRemoteConfigService>(remoteConfigFile, offline);
  }
  sdk::StoreService* StoreService();
};
