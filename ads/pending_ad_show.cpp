/*
 * Keeps the actions of one full-screen show from its Begin call to its end. Each end moves the
 * callbacks out and clears the slot before calling them, so a callback that begins the next show
 * does not have its new entry wiped.
 */
#include "ads/pending_ad_show.h"

void PendingAdShow::Clear() {
  active_ = hasRewarded_ = isOffer_ = false;
  type_.clear();
  amount_ = 0;
  finished_ = nullptr;
  watchFailed_ = nullptr;
}

void PendingAdShow::BeginInterstitial(std::function<void()> finished) {
  Clear();
  active_ = true;
  finished_ = std::move(finished);
}

void PendingAdShow::BeginOffer(const std::string& type, double amount) {
  Clear();
  active_ = isOffer_ = true;
  type_ = type;
  amount_ = amount;
}

void PendingAdShow::BeginFeature(std::function<void()> finished, std::function<void()> watchFailed) {
  Clear();
  active_ = true;
  finished_ = std::move(finished);
  watchFailed_ = std::move(watchFailed);
}

void PendingAdShow::BeginOfferWithCompletion(const std::string& type, double amount, std::function<void()> finished,
                                             std::function<void()> watchFailed) {
  // BeginOffer() clears the slot, so the callbacks can only be stored after it.
  BeginOffer(type, amount);
  finished_ = std::move(finished);
  watchFailed_ = std::move(watchFailed);
}

void PendingAdShow::EndInterstitial() {
  auto finished = std::move(finished_);
  Clear();
  if (finished) finished();
}

void PendingAdShow::EndRewarded(const RewardCallback& reward) {
  // A repeated close finds the slot inactive and pays nothing.
  if (!active_) return;
  // Clear() resets these fields, so they are copied first.
  const bool rewarded = hasRewarded_, offer = isOffer_;
  const std::string type = type_;
  const double amount = amount_;
  auto finished = std::move(finished_);
  auto failed = std::move(watchFailed_);
  Clear();
  if (!rewarded) {
    if (failed) failed();
    return;
  }
  if (finished) finished();
  if (offer && reward) reward(type, amount);
}

void PendingAdShow::FailRewarded() {
  auto failed = std::move(watchFailed_);
  Clear();
  if (failed) failed();
}
