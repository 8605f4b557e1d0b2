#pragma once
// The mediation network's adapter: loads and shows the banner, the interstitial and the rewarded
// ad of its SDK, keeps the price of the last loaded ad of each format, retries failed loads
// through the policy's queue and turns each impression's revenue into the daily accumulation.
#include <functional>
#include <memory>
#include <string>

#include "ads/i_game_ads.h"
#include "ads/pending_ad_show.h"
#include "sdk/mediation_ads_service.h"

class GameAdsManager;

class MAXAds : public IGameAds {
 public:
  // Set when the mediation SDK reports that its initialisation has finished.
  static inline bool MAXInitFinished = false;

  struct Units {
    std::string bannerIos, bannerAndroid, interstitialIos, interstitialAndroid, rewardedIos, rewardedAndroid;
  };

  MAXAds(GameAdsManager& target, std::shared_ptr<sdk::MediationAdsService> service, std::string sdkKey,
         const Units& units, AdsPolicyCallbacks callbacks);

  void Init() override;
  void ShowMediationDebugger() override;
  void ShowBanner() override;
  void HideBanner() override;
  bool IsRewardedReady() const override;
  void LoadRewardedVideo() override;
  void ShowRewardedVideo(const std::string& type, double amount) override;
  void ShowRewardedVideo(std::function<void()> finished, std::function<void()> watchFailed) override;
  void ShowRewardedVideo(const std::string& type, double amount, std::function<void()> finished,
                         std::function<void()> watchFailed) override;
  bool IsInterstitialReady() const override;
  void LoadInterstitial() override;
  void ShowInterstitial(std::function<void()> finished) override;
  bool ClientBiddingBanner(double, const std::string&) override;
  bool ClientBiddingInterstitial(double, const std::string&) override;
  bool ClientBiddingRewardedVideo(double, const std::string&) override;
  std::pair<double, std::string> GetBannerPriceBid() const override { return {bannerCurrentPrice, bannerCurrentNetwork}; }
  std::pair<double, std::string> GetInterstitialPriceBid() const override {
    return {interstitialCurrentPrice, interstitialCurrentNetwork};
  }
  std::pair<double, std::string> GetRewardedVideoPriceBid() const override {
    return {rewardedVideoCurrentPrice, rewardedVideoCurrentNetwork};
  }
  bool HasBanner() const override { return bannerLoaded_; }
  void AbandonShow() override;
  bool IsShowPending() const override { return interstitialShow_.active() || rewardedShow_.active(); }

  void DestroyBanner();
  // Failed loads of each format since its last successful load.
  int interstitialRetryAttempt() const { return _interstitialRetryAttempt; }
  int rewardedRetryAttempt() const { return _rewardedRetryAttempt; }

  double bannerCurrentPrice = 0, interstitialCurrentPrice = 0, rewardedVideoCurrentPrice = 0;
  std::string bannerCurrentNetwork, interstitialCurrentNetwork, rewardedVideoCurrentNetwork;

  // The settings key of the unreported part of the day's ad revenue.
  static constexpr const char* kTroasCacheKey = "TroasCache";
  // Adds one impression's revenue to the day's accumulation; reports and restarts it from 0.01 up.
  static void AccumulateDailyRevenue(double revenue);

 private:
  void OnInitialized();
  void OnLoaded(const sdk::AdInfo& info);
  void OnLoadFailed(sdk::AdFormat format);
  void OnDisplayed(const sdk::AdInfo& info);
  void OnDisplayFailed(const sdk::AdInfo& info);
  void OnHidden(const sdk::AdInfo& info);
  void OnRevenuePaid(const sdk::AdInfo& info);
  void CreateBanner();
  void ShowRewarded();

  GameAdsManager& _target;
  std::shared_ptr<sdk::MediationAdsService> service_;
  std::string _sdkKey;
  std::string _bannerAdUnitId, _interstitiaAdUnitId, _rewardedAdUnitId;
  PendingAdShow::RewardCallback _rewardedCallback;
  std::function<void()> _openedCallback, _closedCallback;
  PendingAdShow interstitialShow_, rewardedShow_;
  int _interstitialRetryAttempt = 0, _rewardedRetryAttempt = 0;
  bool bannerLoaded_ = false;
  bool bannerCreated_ = false;
};
