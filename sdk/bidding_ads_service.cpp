/*
 * Plays a scripted ad network frame by frame. A LocalAd wraps one LocalAdSlot, forwards its
 * callbacks to the game's events and adds win and loss reports to the owner's list. The service
 * holds its ads weakly, so the game decides how long they live, while they refer back to the
 * service and must not report bids after it is gone. Both share one due time, so frames pass
 * cheaply until TickDue has something to report.
 */
#include "sdk/bidding_ads_service.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace sdk {

class LocalBiddingAdsService::LocalAd : public BiddingAd {
 public:
  LocalAd(LocalBiddingAdsService& owner, AdFormat format) : owner_(owner), slot_(format, owner.due_) {}

  // The slot's callbacks look up events_ when they fire, so a later SetEvents takes effect and an
  // empty handler is skipped.
  void SetEvents(Events events) override {
    events_ = std::move(events);
    slot_.events.loaded = [this] {
      if (events_.loaded) events_.loaded();
    };
    slot_.events.loadFailed = [this](int code) {
      if (events_.loadFailed) events_.loadFailed(code, "no fill");
    };
    slot_.events.displayed = [this] {
      if (events_.shown) events_.shown();
    };
    slot_.events.displayFailed = [this](int code) {
      if (events_.adError) events_.adError(code, "display failed");
    };
    slot_.events.rewarded = [this] {
      if (events_.rewardEarned) events_.rewardEarned();
    };
    slot_.events.hidden = [this] {
      if (events_.dismissed) events_.dismissed();
    };
  }
  void Load(const std::string&) override {
    if (!destroyed_) slot_.Load();
  }
  void Show() override {
    if (destroyed_ || IsExpired() || !slot_.Show()) {
      if (!destroyed_ && events_.adError) events_.adError(-1, "not ready");
    }
  }
  void Destroy() override {
    destroyed_ = true;
    slot_.Clear();
  }
  bool IsDestroyed() const override { return destroyed_; }
  bool IsExpired() const override {
    // Loading and Empty slots are not judged by age. The limit itself still counts as fresh:
    // loaded at 100 with expireSeconds 60, an ad expires just after 160.
    return slot_.state() != LocalAdSlot::State::Loading && slot_.state() != LocalAdSlot::State::Empty &&
           LocalAdNow() > slot_.loadedAt() + LocalAdScript::Current().expireSeconds;
  }
  bool HasBid() const override { return !destroyed_ && slot_.state() != LocalAdSlot::State::Loading && slot_.state() != LocalAdSlot::State::Empty; }
  double BidPrice() const override { return LocalAdScript::Current().biddingPrice; }
  void NotifyWin(double secondPrice, const std::string& secondBidder) override {
    owner_.notices_.push_back({true, secondPrice, secondBidder, 0});
  }
  void NotifyLoss(double firstPrice, const std::string& firstBidder, int reason) override {
    owner_.notices_.push_back({false, firstPrice, firstBidder, reason});
  }

  void Tick(double now) {
    if (!destroyed_) slot_.Tick(now);
  }
  // Infinity keeps a destroyed ad from lowering the shared due time.
  double ReportAt() const { return destroyed_ ? std::numeric_limits<double>::infinity() : slot_.ReportAt(); }
  bool OnScreen() const { return !destroyed_ && slot_.state() == LocalAdSlot::State::Showing; }
  AdFormat format() const { return slot_.format(); }

 private:
  LocalBiddingAdsService& owner_;
  LocalAdSlot slot_;
  Events events_;
  bool destroyed_ = false;
};

LocalBiddingAdsService::LocalBiddingAdsService() {
  hook_ = engine::Engine::Current().AddFrameHook(engine::FramePhase::BeforeUpdate, [this] { Tick(); });
}

LocalBiddingAdsService::~LocalBiddingAdsService() {
  if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->RemoveFrameHook(hook_);
}

void LocalBiddingAdsService::Initialize(const std::string& appId, bool, std::function<void()> finished) {
  if (appId.empty() || appId.find('"') != std::string::npos) {
    engine::Log::Warning("[LocalBidding] refused the app id; the network does not start");
    return;
  }
  // A second call before the next tick replaces the first callback, which then never runs.
  initFinished_ = std::move(finished);
  initPending_ = true;
}

std::shared_ptr<BiddingAd> LocalBiddingAdsService::CreateAd(AdFormat format, const std::string&) {
  auto ad = std::make_shared<LocalAd>(*this, format);
  ads_.push_back(ad);
  return ad;
}

std::vector<std::shared_ptr<BiddingAd>> LocalBiddingAdsService::LiveAds() const {
  std::vector<std::shared_ptr<BiddingAd>> live;
  for (const auto& w : ads_)
    if (auto a = w.lock(); a && !a->IsDestroyed()) live.push_back(a);
  return live;
}

bool LocalBiddingAdsService::bannerOnScreen() const {
  for (const auto& w : ads_)
    if (auto a = w.lock(); a && a->format() == AdFormat::Banner && a->OnScreen()) return true;
  return false;
}

void LocalBiddingAdsService::TickDue() {
  if (initPending_) {
    // Cleared before the callback runs, so a callback that calls Initialize again queues a new
    // round for a later frame.
    initPending_ = false;
    initialized_ = true;
    if (auto done = std::move(initFinished_)) done();
  }
  if (ads_.empty()) return;
  const double now = LocalAdNow();
  if (now < due_->at) return;
  // Reset before the ticks and rebuilt from the ads' report times below; a time left in the past
  // would bring TickDue back on every frame.
  due_->at = std::numeric_limits<double>::infinity();
  // Ticks may create or destroy ads; work on a snapshot.
  std::vector<std::shared_ptr<LocalAd>> live;
  live.reserve(ads_.size());
  // One pass drops dead and destroyed ads and takes shared ownership of the rest, so an ad
  // released by a callback lives until the ticks are over.
  std::erase_if(ads_, [&](const std::weak_ptr<LocalAd>& w) {
    auto a = w.lock();
    if (!a || a->IsDestroyed()) return true;
    live.push_back(std::move(a));
    return false;
  });
  for (auto& a : live) a->Tick(now);
  for (const auto& w : ads_)
    if (auto a = w.lock()) due_->Lower(a->ReportAt());
}

}  // namespace sdk
