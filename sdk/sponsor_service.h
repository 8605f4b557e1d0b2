#pragma once
// The sponsored-campaign service: it starts with the game's reward currency, shows its own
// screens, and pays a completed campaign through the game's add-currency action.
#include <cstdint>
#include <functional>
#include <string>

namespace sdk {

class SponsorService {
 public:
  struct Actions {
    std::function<void(bool visible)> uiVisible;
    std::function<void(bool on)> soundSwitch;
  };
  struct CurrencyAsset {
    std::string title;
    std::function<std::uint64_t()> getCurrency;
    // The amount as the service reports it; the game checks it.
    std::function<void(double amount)> addCurrency;
    std::uint64_t maxAmount = 0;
  };
  virtual ~SponsorService() = default;
  virtual void Init(const std::string& apiKey, Actions actions) = 0;
  virtual void SetGameCoinAsset(CurrencyAsset asset) = 0;
  virtual void SetMaxCoinReward(std::uint64_t amount) = 0;
  virtual void DeactivateCampaigns() = 0;
};

// The stand-in: the driver's `sponsor reward AMOUNT` plays one completed campaign, its screens
// appearing, the reward as given (any number, even a broken one), then the screens going.
class LocalSponsorService : public SponsorService {
 public:
  void Init(const std::string& apiKey, Actions actions) override;
  void SetGameCoinAsset(CurrencyAsset asset) override { asset_ = std::move(asset); }
  void SetMaxCoinReward(std::uint64_t amount) override { maxReward = amount; }
  void DeactivateCampaigns() override { active = false; }
  // Plays one completed campaign that pays `amount`; false before Init.
  bool Reward(double amount);

  bool initialized = false;
  bool active = true;
  std::uint64_t maxReward = 0;
  int rewards = 0;

 private:
  Actions actions_;
  CurrencyAsset asset_;
};

}  // namespace sdk
