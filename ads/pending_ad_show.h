#pragma once
// What one full-screen show of an adapter will call when it ends. Every show replaces all of it
// and every end clears it, so an action never outlives its own ad: a later ad can neither run an
// earlier feature's reward nor pay an earlier offer.
#include <functional>
#include <string>

class PendingAdShow {
 public:
  using RewardCallback = std::function<void(const std::string& type, double amount)>;

  void BeginInterstitial(std::function<void()> finished);
  void BeginOffer(const std::string& type, double amount);
  void BeginFeature(std::function<void()> finished, std::function<void()> watchFailed);
  void BeginOfferWithCompletion(const std::string& type, double amount, std::function<void()> finished,
                                std::function<void()> watchFailed);

  bool active() const { return active_; }
  void MarkRewarded() { if (active_) hasRewarded_ = true; }

  // The interstitial closed, failed or was given up: `finished`, once.
  void EndInterstitial();
  // The rewarded ad closed: with the reward, `finished` and then the offer reward (`reward`);
  // without it, `watchFailed`.
  void EndRewarded(const RewardCallback& reward);
  // The rewarded ad failed or was given up: `watchFailed` only.
  void FailRewarded();

 private:
  void Clear();
  bool active_ = false;
  bool hasRewarded_ = false;
  bool isOffer_ = false;
  std::string type_;
  double amount_ = 0;
  std::function<void()> finished_, watchFailed_;
};
