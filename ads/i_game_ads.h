#pragma once
// The operations of one ad-network adapter; the ad policy holds up to two of them and never talks
// to an ad SDK itself.
#include <functional>
#include <string>
#include <utility>

#include "ads/source_type_ads.h"

// The formats of the policy's load queue (the first member's spelling is the one the game uses).
enum class AdsType { interstitiaAd = 0, rewardedAd = 1, bannerAd = 2, noneTypeAd = 3 };

// What an adapter calls on the policy: the offer reward, an ad opened, an ad closed.
struct AdsPolicyCallbacks {
  std::function<void(const std::string& type, double amount)> rewarded;
  std::function<void()> opened, closed;
};

class IGameAds {
 public:
  virtual ~IGameAds() = default;
  virtual void Init() = 0;
  virtual void ShowMediationDebugger() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual bool IsRewardedReady() const = 0;
  virtual void LoadRewardedVideo() = 0;
  // A main-screen offer: the reward goes to the policy's rewarded callback.
  virtual void ShowRewardedVideo(const std::string& type, double amount) = 0;
  // A feature that grants its own reward in `finished`.
  virtual void ShowRewardedVideo(std::function<void()> finished, std::function<void()> watchFailed) = 0;
  // Both: `finished`, then the policy's rewarded callback.
  virtual void ShowRewardedVideo(const std::string& type, double amount, std::function<void()> finished,
                                 std::function<void()> watchFailed) = 0;
  virtual bool IsInterstitialReady() const = 0;
  virtual void LoadInterstitial() = 0;
  // `finished` runs once when the interstitial is over (closed, failed or not ready).
  virtual void ShowInterstitial(std::function<void()> finished) = 0;
  // This network beats the given price for the format; only the bidding network answers.
  virtual bool ClientBiddingBanner(double price, const std::string& adNetwork) = 0;
  virtual bool ClientBiddingInterstitial(double price, const std::string& adNetwork) = 0;
  virtual bool ClientBiddingRewardedVideo(double price, const std::string& adNetwork) = 0;
  // Price and serving network of the last loaded ad of the format; only the mediation network answers.
  virtual std::pair<double, std::string> GetBannerPriceBid() const = 0;
  virtual std::pair<double, std::string> GetInterstitialPriceBid() const = 0;
  virtual std::pair<double, std::string> GetRewardedVideoPriceBid() const = 0;

  // ---- Added by this game's adapters ----
  // A banner is loaded, so showing it puts something on screen.
  virtual bool HasBanner() const = 0;
  // The full-screen ad now showing never reported: forget what it would call and report the
  // failure to its caller (`finished` of an interstitial, `watchFailed` of a rewarded ad).
  virtual void AbandonShow() = 0;
  // A full-screen show of this adapter is waiting for its outcome.
  virtual bool IsShowPending() const = 0;
};
