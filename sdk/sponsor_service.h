#pragma once
// The sponsored-campaign service: it starts with the game's reward currency, shows a small teaser
// icon, an intro that invites the player into a campaign and its own campaign screens, reports
// those screens as user events, and pays a completed campaign through the game's add-currency
// action.
#include <cstdint>
#include <functional>
#include <string>

namespace sdk {

class SponsorService {
 public:
  // The service's user event types.
  enum EventType { Impression = 0, ImpressionEnds = 1, SkipPressed = 2, OkPressed = 3, Error = 4, ActionSuccess = 5,
                   Notification = 6 };
  struct Actions {
    std::function<void()> requestsCompleted;
    std::function<void(bool on)> soundSwitch;
    std::function<void(bool visible)> uiVisible;
    std::function<void(const std::string& campaignId, const std::string& placement, int eventType)> userEvent;
  };
  struct CurrencyAsset {
    std::string title;
    std::function<std::uint64_t()> getCurrency;
    // The amount as the service reports it; the game checks it.
    std::function<void(double amount)> addCurrency;
    std::uint64_t maxAmount = 0;
  };
  virtual ~SponsorService() = default;
  virtual void SetAdvertisingIds(const std::string& advertisingId, bool limitAdTracking) = 0;
  virtual void Init(const std::string& apiKey, Actions actions) = 0;
  virtual void SetTeaserPosition(float x, float y) = 0;
  virtual void SetGameCoinAsset(CurrencyAsset asset) = 0;
  virtual void SetMaxCoinReward(std::uint64_t amount) = 0;
  // The intro: `done(0)` when the player skipped, `done(1)` when a campaign was completed.
  virtual void ShowCampaignNotificationAndEngage(std::function<void(int status)> done) = 0;
  virtual void ShowTinyMenuTeaser() = 0;
  virtual void HideTinyMenuTeaser() = 0;
  virtual void DeactivateCampaigns() = 0;
  virtual bool HasCampaignsAndActive() const = 0;
  virtual void RestartClient() = 0;
  // The teaser may be on screen (shown and not hidden since).
  virtual bool TinyTeaserCanBeVisible() const = 0;
  virtual void SetTinyTeaserCanBeVisible(bool visible) = 0;
};

// The stand-in, scripted by the driver's `sponsor`: whether the server has campaigns, how the
// player answers the next intro, a user event of a screen, and a completed campaign's reward.
class LocalSponsorService : public SponsorService {
 public:
  void SetAdvertisingIds(const std::string& id, bool limit) override {
    advertisingId = id;
    limitAdTracking = limit;
  }
  void Init(const std::string& apiKey, Actions actions) override;
  void SetTeaserPosition(float x, float y) override {
    teaserX = x;
    teaserY = y;
  }
  void SetGameCoinAsset(CurrencyAsset asset) override { asset_ = std::move(asset); }
  void SetMaxCoinReward(std::uint64_t amount) override { maxReward = amount; }
  void ShowCampaignNotificationAndEngage(std::function<void(int status)> done) override;
  void ShowTinyMenuTeaser() override;
  void HideTinyMenuTeaser() override {
    teaserShown = false;
    teaserCanBeVisible = false;
  }
  void DeactivateCampaigns() override;
  bool HasCampaignsAndActive() const override { return initialized && active; }
  void RestartClient() override;
  bool TinyTeaserCanBeVisible() const override { return teaserCanBeVisible; }
  void SetTinyTeaserCanBeVisible(bool visible) override { teaserCanBeVisible = visible; }

  // Plays one completed campaign that pays `amount`; false before Init.
  bool Reward(double amount);
  // Reports a user event of one of the service's screens; false before Init.
  bool Event(const std::string& placement, int eventType);

  // Scripted: the server has campaigns for this player; the player's answer to the next intro.
  bool serverHasCampaigns = true;
  int nextEngageStatus = 1;

  bool initialized = false;
  bool active = false;
  bool teaserShown = false;
  bool teaserCanBeVisible = true;
  std::string advertisingId;
  bool limitAdTracking = true;
  float teaserX = 0, teaserY = 0;
  std::uint64_t maxReward = 0;
  int rewards = 0;
  int intros = 0;
  int restarts = 0;

 private:
  Actions actions_;
  CurrencyAsset asset_;
};

}  // namespace sdk
