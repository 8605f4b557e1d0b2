#pragma once
// The one slot of the action that runs when a rewarded ad has been watched, so that the offer
// that was clicked can report the delivery of its reward.
#include <functional>

#include "core/singleton.h"

class RewardAdEventManager : public Singleton<RewardAdEventManager> {
 public:
  // The slot holds `action`, replacing what it held.
  void AddFinishWatchAdCallback(std::function<void()> action) { _onFinishWatchAd = std::move(action); }
  void RemoveFinishWatchAdCallback() { _onFinishWatchAd = nullptr; }
  // Runs the held action once and empties the slot.
  void InvokeWatchAd() {
    auto action = std::move(_onFinishWatchAd);
    _onFinishWatchAd = nullptr;
    if (action) action();
  }
  bool HasFinishWatchAdCallback() const { return static_cast<bool>(_onFinishWatchAd); }

 private:
  std::function<void()> _onFinishWatchAd;
};
