#pragma once
// The bidding ad network the game's second adapter talks to: initialisation with an app id, and
// one ad object per request that loads, shows, expires and carries a bid the game compares with
// the mediation network's price and then reports as won or lost.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"

// Consent: the network reads the player's stored consent choice itself and serves ads accordingly;
// the game only holds every ad back while a consent request is running.
#include "sdk/local_ad_slot.h"

namespace sdk {

class BiddingAd {
 public:
  struct Events {
    std::function<void()> loaded;
    std::function<void(int code, const std::string& message)> loadFailed;
    std::function<void()> shown;
    std::function<void()> dismissed;
    std::function<void(int code, const std::string& message)> adError;
    std::function<void()> rewardEarned;
  };
  struct Notice {
    bool won = false;
    double price = 0;
    std::string bidder;
    int reason = 0;
  };

  virtual ~BiddingAd() = default;
  virtual void SetEvents(Events events) = 0;
  // `extraInfo` is the request's JSON text (rewarded ads); the banner request is 320x50 at the bottom.
  virtual void Load(const std::string& extraInfo) = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
  virtual bool IsDestroyed() const = 0;
  virtual bool IsExpired() const = 0;
  virtual bool HasBid() const = 0;
  // Price per thousand impressions.
  virtual double BidPrice() const = 0;
  virtual void NotifyWin(double secondPrice, const std::string& secondBidder) = 0;
  virtual void NotifyLoss(double firstPrice, const std::string& firstBidder, int reason) = 0;
};

class BiddingAdsService {
 public:
  virtual ~BiddingAdsService() = default;
  virtual void Initialize(const std::string& appId, bool debugLog, std::function<void()> finished) = 0;
  virtual std::shared_ptr<BiddingAd> CreateAd(AdFormat format, const std::string& slotId) = 0;
};

// The stand-in the game uses by default: ads follow LocalAdScript, bids are its `biddingPrice`.
// An app id that is empty or still wrapped in quotation marks is refused: initialisation never
// finishes, as the real network would not start.
class LocalBiddingAdsService : public BiddingAdsService {
 public:
  LocalBiddingAdsService();
  ~LocalBiddingAdsService() override;

  void Initialize(const std::string& appId, bool debugLog, std::function<void()> finished) override;
  std::shared_ptr<BiddingAd> CreateAd(AdFormat format, const std::string& slotId) override;

  bool initialized() const { return initialized_; }
  // The live ad objects, oldest first (destroyed ones drop out).
  std::vector<std::shared_ptr<BiddingAd>> LiveAds() const;
  const std::vector<BiddingAd::Notice>& notices() const { return notices_; }
  // The banner currently shown on screen, if any.
  bool bannerOnScreen() const;

 private:
  class LocalAd;
  // The frame tick: most frames no initialisation waits and no ad's report is due.
  void Tick() {
    if (initPending_ || (!ads_.empty() && !(LocalAdNow() < due_->at))) TickDue();
  }
  [[gnu::noinline]] void TickDue();

  std::function<void()> initFinished_;
  bool initPending_ = false, initialized_ = false;
  std::vector<std::weak_ptr<LocalAd>> ads_;
  std::vector<BiddingAd::Notice> notices_;
  std::shared_ptr<LocalAdDue> due_ = std::make_shared<LocalAdDue>();
  engine::ListenerId hook_ = 0;
};

}  // namespace sdk
