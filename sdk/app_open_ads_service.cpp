/*
 * Simulates app-open ads on top of the local ad slots. Load creates an ad and keeps it in
 * loading_; a successful report moves it to current_ and hands it to the caller, a failure drops
 * it and passes on the code. A frame hook drives both, and the shared due_ time lets it skip
 * frames in which nothing can happen.
 */
#include "sdk/app_open_ads_service.h"

#include "engine/engine.h"

namespace sdk {

class LocalAppOpenAdsService::LocalAd : public AppOpenAd {
 public:
  // Translates slot events into app-open events. One display raises opened, impression and paid in
  // that order, the last with kValueMicros; an event without a handler is skipped.
  explicit LocalAd(std::shared_ptr<LocalAdDue> due) : slot(AdFormat::Interstitial, std::move(due)) {
    slot.events.displayed = [this] {
      if (events.opened) events.opened();
      if (events.impression) events.impression();
      if (events.paid) events.paid(kValueMicros);
    };
    slot.events.displayFailed = [this](int code) {
      if (events.failedToShow) events.failedToShow(code);
    };
    slot.events.hidden = [this] {
      if (events.closed) events.closed();
    };
  }
  bool CanShowAd() const override { return !destroyed && slot.Ready(); }
  void Show() override {
    if (!destroyed) slot.Show();
  }
  void Destroy() override {
    // The flag stays set, so the ad can never be shown again, and TickDue uses it to let go of
    // current_.
    destroyed = true;
    slot.Clear();
    events = {};
  }
  // Full-screen ads of the local networks end alike.
  LocalAdSlot slot;
  bool destroyed = false;
};

LocalAppOpenAdsService::LocalAppOpenAdsService() {
  hook_ = engine::Engine::Current().AddFrameHook(engine::FramePhase::BeforeUpdate, [this] { Tick(); });
}

LocalAppOpenAdsService::~LocalAppOpenAdsService() {
  // The hook captures this and must go before the object does; the engine may already be gone at
  // this point.
  if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->RemoveFrameHook(hook_);
}

void LocalAppOpenAdsService::Load(const std::string&, std::function<void(std::shared_ptr<AppOpenAd>, int)> done) {
  loading_ = std::make_shared<LocalAd>(due_);
  done_ = std::move(done);
  // The handler is stored inside the ad's own slot; a shared pointer here would make the ad keep
  // itself alive.
  std::weak_ptr<LocalAd> weak = loading_;
  loading_->slot.events.loaded = [this, weak] {
    auto ad = weak.lock();
    if (!ad) return;
    // The state is settled and the callback moved out before it runs, so it may start the next
    // Load at once.
    current_ = ad;
    loading_.reset();
    if (auto done = std::move(done_)) done(ad, 0);
  };
  loading_->slot.events.loadFailed = [this](int code) {
    loading_.reset();
    if (auto done = std::move(done_)) done(nullptr, code);
  };
  loading_->slot.Load();
}

void LocalAppOpenAdsService::TickDue() {
  const double now = LocalAdNow();
  // Infinity means nothing is pending and keeps Tick out of here; the loop at the end lowers it to
  // the earlier report of the two ads, read afresh because a report may have moved or dropped one.
  due_->at = std::numeric_limits<double>::infinity();
  // Either may report and so drop itself: hold them for the call.
  if (loading_ && loading_->slot.HasReportDue(now)) {
    const std::shared_ptr<LocalAd> ad = loading_;
    ad->slot.Tick(now);
  }
  if (current_) {
    if (current_->destroyed) {
      current_.reset();
    } else if (current_->slot.HasReportDue(now)) {
      const std::shared_ptr<LocalAd> ad = current_;
      ad->slot.Tick(now);
    }
  }
  for (const LocalAd* ad : {loading_.get(), current_.get()})
    if (ad) due_->Lower(ad->slot.ReportAt());
}

}  // namespace sdk
