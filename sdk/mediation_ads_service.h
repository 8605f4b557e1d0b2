#pragma once
// The mediation ad network the game's first adapter talks to: initialisation, a bottom banner,
// interstitial and rewarded units, and events that carry the serving network and the revenue of
// the impression. Events arrive on the main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/event.h"

// Consent: the network reads the player's stored consent choice itself and serves ads accordingly;
// the game only holds every ad back while a consent request is running.
#include "sdk/local_ad_slot.h"

namespace sdk {

struct AdInfo {
  std::string adUnitId;
  AdFormat format = AdFormat::Interstitial;
  std::string networkName;
  double revenue = 0;  // US dollars of one impression
};

class MediationAdsService {
 public:
  struct Listener {
    std::function<void()> initialized;
    std::function<void(const AdInfo&)> loaded;
    std::function<void(AdFormat, const std::string& unit, int code)> loadFailed;
    std::function<void(const AdInfo&)> displayed;
    std::function<void(const AdInfo&, int code)> displayFailed;
    std::function<void(const AdInfo&)> hidden;
    std::function<void(const AdInfo&)> rewardReceived;
    std::function<void(const AdInfo&)> revenuePaid;
  };

  virtual ~MediationAdsService() = default;
  virtual void SetListener(Listener listener) = 0;
  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void SetVerboseLogging(bool on) = 0;
  virtual void InitializeSdk() = 0;
  virtual void SetCreativeDebuggerEnabled(bool on) = 0;
  virtual void SetUserId(const std::string& id) = 0;
  virtual void ShowMediationDebugger() = 0;
  // The banner sits at the bottom centre; creating it starts its load.
  virtual void CreateBanner(const std::string& unit) = 0;
  virtual void ShowBanner(const std::string& unit) = 0;
  virtual void HideBanner(const std::string& unit) = 0;
  virtual void DestroyBanner(const std::string& unit) = 0;
  // Interstitial and rewarded units.
  virtual void Load(AdFormat format, const std::string& unit) = 0;
  virtual bool IsReady(AdFormat format, const std::string& unit) const = 0;
  virtual void Show(AdFormat format, const std::string& unit) = 0;
};

// The stand-in the game uses by default: every format follows LocalAdScript. Initialisation
// answers in the next frame; the banner is shown on screen only between ShowBanner and HideBanner.
class LocalMediationAdsService : public MediationAdsService {
 public:
  static constexpr const char* kNetworkName = "LocalMediation";

  LocalMediationAdsService();
  ~LocalMediationAdsService() override;

  void SetListener(Listener listener) override { listener_ = std::move(listener); }
  void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
  void SetVerboseLogging(bool) override {}
  void InitializeSdk() override;
  void SetCreativeDebuggerEnabled(bool) override {}
  void SetUserId(const std::string& id) override { userId_ = id; }
  void ShowMediationDebugger() override { ++debuggerOpened; }
  void CreateBanner(const std::string& unit) override;
  void ShowBanner(const std::string& unit) override;
  void HideBanner(const std::string& unit) override;
  void DestroyBanner(const std::string& unit) override;
  void Load(AdFormat format, const std::string& unit) override;
  bool IsReady(AdFormat format, const std::string& unit) const override;
  void Show(AdFormat format, const std::string& unit) override;

  bool initialized() const { return initialized_; }
  bool bannerOnScreen() const { return banner_ && banner_->state() == LocalAdSlot::State::Showing; }
  const LocalAdSlot* slot(AdFormat format) const;
  int debuggerOpened = 0;

 private:
  // The frame tick: most frames no initialisation waits and no report is due.
  void Tick() {
    if (initializing_ || !(LocalAdNow() < due_->at)) TickDue();
  }
  [[gnu::noinline]] void TickDue();
  LocalAdSlot& Slot(AdFormat format, const std::string& unit);
  AdInfo Info(AdFormat format) const;

  Listener listener_;
  std::string sdkKey_, userId_;
  bool initializing_ = false, initialized_ = false, bannerShown_ = false;
  std::unique_ptr<LocalAdSlot> banner_, interstitial_, rewarded_;
  std::map<AdFormat, std::string> units_;
  std::shared_ptr<LocalAdDue> due_ = std::make_shared<LocalAdDue>();
  engine::ListenerId hook_ = 0;
};

}  // namespace sdk
