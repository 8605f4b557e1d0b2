#pragma once
// The user-consent gate. Start-up waits while a consent request runs.
#include "core/singleton.h"

class UMPConsentManager : public Singleton<UMPConsentManager> {
 public:
  // Least behaviour: no consent platform yet, so no request is ever running.
  bool isRequestingConsent = false;
  bool AvailableToLoadAds() const { return !isRequestingConsent; }
};
