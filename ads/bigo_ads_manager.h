#pragma once
// The bidding network's adapter. It does not mediate: at each show the policy offers it the
// mediation network's price, and it answers whether its own loaded ad beats that price, telling
// its network the outcome. It reloads by itself and never uses the policy's queue.
#include <functional>
#include <memory>
#include <string>

#include "ads/i_game_ads.h"
#include "ads/pending_ad_show.h"
#include "sdk/bidding_ads_service.h"

class GameAdsManager;

class BigoAdsManager : public IGameAds {
 public:
  // Set when the bidding SDK reports that its initialisation has finished.
  static inline bool BIGOInitFinished = false;
  // Why a bid lost: below the floor price, or below the highest price.
  static constexpr int kLossBelowFloor = 100;
  static constexpr int kLossBelowHighest = 101;

  struct Keys {
    std::string appKeyIos, appKeyAndroid;
    std::string bannerIos, bannerAndroid, interstitialIos, interstitialAndroid, rewardedIos, rewardedAndroid;
  };

  BigoAdsManager(GameAdsManager& target, std::shared_ptr<sdk::BiddingAdsService> service, const Keys& keys,
                 AdsPolicyCallbacks callbacks);

  void Init() override;
  void ShowMediationDebugger() override;
  void ShowBanner() override;
  void HideBanner() override;
  bool IsRewardedReady() const override { return Usable(_rewardedAd); }
  void LoadRewardedVideo() override { Request(sdk::AdFormat::Rewarded, nullptr, nullptr); }
  void ShowRewardedVideo(const std::string& type, double amount) override;
  void ShowRewardedVideo(std::function<void()> finished, std::function<void()> watchFailed) override;
  void ShowRewardedVideo(const std::string& type, double amount, std::function<void()> finished,
                         std::function<void()> watchFailed) override;
  bool IsInterstitialReady() const override { return Usable(_interstitialAd); }
  void LoadInterstitial() override { Request(sdk::AdFormat::Interstitial, nullptr, nullptr); }
  void ShowInterstitial(std::function<void()> finished) override;
  bool ClientBiddingBanner(double price, const std::string& adNetwork) override;
  bool ClientBiddingInterstitial(double price, const std::string& adNetwork) override;
  bool ClientBiddingRewardedVideo(double price, const std::string& adNetwork) override;
  std::pair<double, std::string> GetBannerPriceBid() const override;
  std::pair<double, std::string> GetInterstitialPriceBid() const override;
  std::pair<double, std::string> GetRewardedVideoPriceBid() const override;
  bool HasBanner() const override;
  void AbandonShow() override;
  bool IsShowPending() const override { return interstitialShow_.active() || rewardedShow_.active(); }

  void LoadBanner() { Request(sdk::AdFormat::Banner, nullptr, nullptr); }

 private:
  using AdPtr = std::shared_ptr<sdk::BiddingAd>;
  AdPtr& Slot(sdk::AdFormat format);
  const std::string& SlotId(sdk::AdFormat format) const;
  static bool Usable(const AdPtr& ad) { return ad && !ad->IsDestroyed() && ad->HasBid() && !ad->IsExpired(); }
  void Request(sdk::AdFormat format, std::function<void()> success, std::function<void()> failure);
  bool Bid(sdk::AdFormat format, double price, const std::string& adNetwork);
  bool Compare(sdk::AdFormat format, double price, const std::string& adNetwork);
  void ShowRewarded();
  void Drop(AdPtr& ad);

  GameAdsManager& _target;
  std::shared_ptr<sdk::BiddingAdsService> service_;
  std::string _sdkKey_android, _sdkKey_ios;
  std::string _bannerAdUnitId, _interstitiaAdUnitId, _rewardedAdUnitId;
  PendingAdShow::RewardCallback _rewardedCallback;
  std::function<void()> _openedCallback, _closedCallback;
  AdPtr _bannerAd, _interstitialAd, _rewardedAd;
  PendingAdShow interstitialShow_, rewardedShow_;
  // Guards the service's callbacks against an adapter that was replaced.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

 public:
  ~BigoAdsManager() override;
};
