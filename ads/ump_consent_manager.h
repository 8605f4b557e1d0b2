#pragma once
// The user-consent gate: while a consent request runs no ad loads or shows and start-up waits.
// The player's choice itself is kept and read by the consent platform and the ad networks.
#include <string>

#include "core/singleton.h"
#include "sdk/consent_service.h"

class UMPConsentManager : public Singleton<UMPConsentManager> {
 public:
  // A request from the settings popup that has not ended after this long is given up (the launch
  // request is bounded by start-up's wait for outside answers): ads go on as without consent.
  static constexpr double kRequestBoundSeconds = 30;

  bool isRequestingConsent = false;
  bool IsRequestingConsent() const { return isRequestingConsent; }
  bool AvailableToLoadAds() const { return !isRequestingConsent; }
  bool IsConsentFormAvailable() const;

  void InitRequest(double boundSeconds = kRequestBoundSeconds);
  void ResetConsent();

  // The platform; the launcher's stand-in unless a test set one.
  mutable sdk::ConsentService* service = nullptr;
  // Debug settings of the request (test devices only).
  std::string debugGeography;
  std::vector<std::string> testDeviceHashedIds;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void EndRequest(int request);
  sdk::ConsentService* Service() const;
  int request_ = 0;  // the running request; answers of an older one are dropped
  double requestStarted_ = 0;
  double bound_ = kRequestBoundSeconds;
};
