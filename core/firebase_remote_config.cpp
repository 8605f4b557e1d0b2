/*
 * Fetches remote settings and tells the caller whether to go on online or offline. Init starts a
 * chain of service callbacks (dependency check, defaults, fetch, activation) while a frame hook
 * watches a deadline. Whichever finishes first goes through Report, which marks the shared Pending
 * record so that later answers are dropped. GetValueString stands apart from this chain and falls
 * back to the caller's default.
 */
#include "core/firebase_remote_config.h"


#include "engine/engine.h"
#include "services/asset_bundle_manager.h"
#include "engine/log.h"

// The state of one Init call, shared by its callbacks and the deadline hook. Once `reported` is
// true it stays so, and a `hook` of 0 means none is registered.
struct FirebaseRemoteConfig::Pending {
  std::function<void(bool)> onComplete;
  bool reported = false;
  engine::ListenerId hook = 0;
  double deadline = 0;
};

FirebaseRemoteConfig::FirebaseRemoteConfig(std::shared_ptr<sdk::RemoteConfigService> service, double boundSeconds)
    : service_(std::move(service)), boundSeconds_(boundSeconds) {}

FirebaseRemoteConfig::~FirebaseRemoteConfig() {
  if (!pending_) return;
  // Silences a callback that still holds the record; destruction does not call onComplete.
  pending_->reported = true;
  // The engine may already be gone at this point, so it is asked for without assuming that it
  // exists.
  if (auto* e = engine::Engine::CurrentOrNull(); e && pending_->hook) e->RemoveFrameHook(pending_->hook);
}

void FirebaseRemoteConfig::Report(const std::shared_ptr<Pending>& pending, bool online) {
  if (pending->reported) return;
  // Set before onComplete runs, so nothing the completion triggers can report a second time.
  pending->reported = true;
  if (pending->hook) {
    engine::Engine::Current().RemoveFrameHook(pending->hook);
    pending->hook = 0;
  }
  if (pending->onComplete) pending->onComplete(online);
}

void FirebaseRemoteConfig::Init(const std::map<std::string, std::string>& defaults,
                                std::function<void(bool)> complete) {
  auto& eng = engine::Engine::Current();
  pending_ = std::make_shared<Pending>();
  pending_->onComplete = std::move(complete);
  pending_->deadline = eng.time().unscaledTime + boundSeconds_;
  // The callbacks hold the record weakly because this object owns it: a failed lock tells them the
  // object is gone before they touch `this`.
  std::weak_ptr<Pending> weak = pending_;
  // Registered before the service is asked, so a service that stays silent still ends in an
  // offline report. Started at time 12 with a bound of 5, it fires in the first frame at 17 or
  // later.
  pending_->hook = eng.AddFrameHook(engine::FramePhase::BeforeUpdate, [weak] {
    auto p = weak.lock();
    if (!p || p->reported || engine::Engine::Current().time().unscaledTime < p->deadline) return;
    engine::Log::Warning("[FIREBASE REMOTE CONFIG] No answer from the service in time; going on offline.");
    Report(p, false);
  });
  if (!service_) {
    engine::Log::Warning("[FIREBASE REMOTE CONFIG] No remote-configuration service; going on offline.");
    // Here the completion runs before Init returns, so callers must be ready for it by then.
    Report(pending_, false);
    return;
  }
  // `defaults` is captured by value because the caller's map may be gone when the answer arrives.
  service_->CheckAndFixDependencies([this, weak, defaults](sdk::DependencyStatus status) {
    auto p = weak.lock();
    if (!p || p->reported) return;
    _dependencyStatus = status;
    if (status != sdk::DependencyStatus::Available) {
      engine::Log::Error("[FIREBASE REMOTE CONFIG] Could not resolve all dependencies; going on offline.");
      Report(p, false);
      return;
    }
    // Set before the fetch, so it stays true even when the fetch fails and the report is offline.
    AssetBundleManager::IsFirebaseInit = true;
    service_->SetDefaults(defaults);
    service_->Fetch(0, [this, weak](sdk::FetchTaskOutcome outcome) {
      auto q = weak.lock();
      if (!q || q->reported) return;
      OnFetched(outcome);
    });
  });
}

void FirebaseRemoteConfig::OnFetched(sdk::FetchTaskOutcome outcome) {
  // The outcome is merely logged; the status from Info() below decides what is reported.
  switch (outcome) {
    case sdk::FetchTaskOutcome::Canceled: engine::Log::Info("[FIREBASE REMOTE CONFIG] Fetch canceled."); break;
    case sdk::FetchTaskOutcome::Faulted: engine::Log::Info("[FIREBASE REMOTE CONFIG] Fetch encountered an error."); break;
    case sdk::FetchTaskOutcome::Completed: engine::Log::Info("[FIREBASE REMOTE CONFIG] Fetch completed successfully!"); break;
  }
  const sdk::FetchInfo info = service_->Info();
  std::weak_ptr<Pending> weak = pending_;
  // The report waits for the activation callback. Failed fetches are activated too, but with
  // `online` false.
  auto activateThenReport = [this, weak](bool online, std::function<void()> log) {
    service_->Activate([weak, online, log = std::move(log)] {
      auto p = weak.lock();
      if (!p || p->reported) return;
      if (log) log();
      Report(p, online);
    });
  };
  switch (info.lastFetchStatus) {
    case sdk::LastFetchStatus::Success:
      activateThenReport(true, [info] {
        engine::Log::Info("[FIREBASE REMOTE CONFIG] Remote data loaded and ready (last fetch time {}).",
                          info.fetchTimeUtcMicros);
      });
      return;
    case sdk::LastFetchStatus::Failure:
      if (info.failureReason == sdk::FetchFailureReason::Throttled) {
        engine::Log::Info("[FIREBASE REMOTE CONFIG] Fetch throttled until {}", info.throttledEndUtcMicros);
        activateThenReport(false, nullptr);
      } else if (info.failureReason == sdk::FetchFailureReason::Error) {
        engine::Log::Info("[FIREBASE REMOTE CONFIG] Fetch failed for unknown reason");
        activateThenReport(false, nullptr);
      }
      // A failure without a known reason reports nothing here; the bound reports offline.
      return;
    case sdk::LastFetchStatus::Pending:
      engine::Log::Info("[FIREBASE REMOTE CONFIG] Latest Fetch call still pending.");
      // No report is made here; the deadline hook later reports offline.
      return;
    case sdk::LastFetchStatus::None:
      return;
  }
}

std::string FirebaseRemoteConfig::GetValueString(const std::string& key, const std::string& defaultValue) const {
  if (!service_) return defaultValue;
  std::string value = service_->GetValue(key);
  // An empty value counts as missing, so a key set to empty text still yields the default.
  return value.empty() ? defaultValue : value;
}
