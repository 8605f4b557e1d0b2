/*
 * Runs the consent request in two steps, an information update and then the form if required, and
 * holds isRequestingConsent true meanwhile. The gate opens when the running request ends, when the
 * platform already permits ads, or when Update() sees the time bound pass.
 */
#include "ads/ump_consent_manager.h"

#include "core/launch_options.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {
// Unscaled time keeps the bound running even when game time is slowed or paused.
double Now() { return engine::Engine::Current().time().unscaledTime; }
}  // namespace

void UMPConsentManager::Awake() {
  IsPersistence = true;
  Singleton::Awake();
}

void UMPConsentManager::Start() {
  // A duplicate component must not start a second request.
  if (Instance() == this) InitRequest(LaunchOptions::Current().serviceWaitSeconds);
}

sdk::ConsentService* UMPConsentManager::Service() const {
  if (!service) service = LaunchOptions::Current().Consent();
  return service;
}

bool UMPConsentManager::IsConsentFormAvailable() const {
  const sdk::ConsentService* platform = Service();
  return platform && platform->IsConsentFormAvailable();
}

void UMPConsentManager::InitRequest(double boundSeconds) {
  sdk::ConsentService* platform = Service();
  if (!platform) return;
  sdk::ConsentRequest request{.debugGeography = debugGeography,
                              .testDeviceHashedIds = testDeviceHashedIds,
                              .tagForUnderAgeOfConsent = false};
  // If request 2 starts while 1 is pending, the late answer to 1 carries id 1, differs from
  // request_ and is dropped.
  const int id = ++request_;
  // The flag is set before the platform is called; set afterwards, it would overwrite an answer
  // that arrives at once.
  isRequestingConsent = true;
  requestStarted_ = Now();
  bound_ = boundSeconds;
  engine::Ref<UMPConsentManager> self(this);
  platform->RequestConsentInfoUpdate(request, [self, id](const std::string& error) {
    UMPConsentManager* me = self.Get();
    if (!me || me->request_ != id) return;
    if (!error.empty()) {
      engine::Log::Warning("[UMPConsentManager] {}", error);
      me->EndRequest(id);
      return;
    }
    me->Service()->LoadAndShowConsentFormIfRequired([self, id](const std::string& formError) {
      UMPConsentManager* m = self.Get();
      if (!m || m->request_ != id) return;
      if (!formError.empty()) {
        engine::Log::Warning("[UMPConsentManager] {}", formError);
        engine::Log::Warning("UMPConstent | LoadAndShowConsentFormIfRequired | Error");
      }
      // A form error ends the request too, so a failed form does not hold ads back.
      m->EndRequest(id);
    });
  });
  // A choice stored by an earlier launch opens the gate at once; the update goes on behind it.
  if (platform->CanRequestAds()) isRequestingConsent = false;
}

void UMPConsentManager::EndRequest(int request) {
  if (request == request_) isRequestingConsent = false;
}

void UMPConsentManager::ResetConsent() {
  if (sdk::ConsentService* platform = Service()) platform->Reset();
}

void UMPConsentManager::Update() {
  if (!isRequestingConsent || Now() - requestStarted_ < bound_) return;
  engine::Log::Warning("[UMPConsentManager] The consent form did not answer; ads go on without consent");
  isRequestingConsent = false;
}
