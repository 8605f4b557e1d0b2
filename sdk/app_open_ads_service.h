#pragma once
// The app-open ad network: one full-screen ad per load for a unit id, with its own events.
// Events arrive on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/event.h"
#include "sdk/local_ad_slot.h"

namespace sdk {

class AppOpenAd {
 public:
  struct Events {
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(int code)> failedToShow;
    std::function<void()> impression;
    std::function<void(std::int64_t valueMicros)> paid;
  };
  virtual ~AppOpenAd() = default;
  virtual bool CanShowAd() const = 0;
  virtual void Show() = 0;
  // No event comes after this.
  virtual void Destroy() = 0;
  Events events;
};

class AppOpenAdsService {
 public:
  virtual ~AppOpenAdsService() = default;
  // `done` gets the ad, or nullptr and an error code.
  virtual void Load(const std::string& unit, std::function<void(std::shared_ptr<AppOpenAd>, int error)> done) = 0;
};

// The stand-in: every ad follows the local networks' LocalAdScript (the driver's `ads`), so
// `ads fill off` fails its loads and `ads next ...` decides how the next shown one ends.
class LocalAppOpenAdsService : public AppOpenAdsService {
 public:
  static constexpr std::int64_t kValueMicros = 1500;
  LocalAppOpenAdsService();
  ~LocalAppOpenAdsService() override;
  void Load(const std::string& unit, std::function<void(std::shared_ptr<AppOpenAd>, int)> done) override;

 private:
  class LocalAd;
  // The frame tick: most frames nothing is loading or shown, or nothing is due yet.
  void Tick() {
    if ((loading_ || current_) && !(LocalAdNow() < due_->at)) TickDue();
  }
  [[gnu::noinline]] void TickDue();
  std::shared_ptr<LocalAd> loading_, current_;
  std::shared_ptr<LocalAdDue> due_ = std::make_shared<LocalAdDue>();
  std::function<void(std::shared_ptr<AppOpenAd>, int)> done_;
  engine::ListenerId hook_ = 0;
};

}  // namespace sdk
