#pragma once
// Sponsored-campaign rewards: "config_monetizr". A completed campaign pays money, at most
// `rewardMultiplier` times the income per cycle.
#include <cstdint>
#include <memory>
#include <string>

#include "core/singleton.h"
#include "sdk/sponsor_service.h"

class GameConfigManager;

class MonetizrSponsoredManager : public Singleton<MonetizrSponsoredManager> {
 public:
  static constexpr int DEFAULT_ENABLE_LEVEL = 2;
  static constexpr int DEFAULT_REWARD_MULTIPLIER = 180;
  static constexpr int DEFAULT_POPUP_INTERVAL = 45;

  // The service's client key: a build setting, never logged.
  std::string key = "local-sponsor-key";
  bool enableMonetizr = false;
  int enableLevelMonetizr = DEFAULT_ENABLE_LEVEL;
  int rewardMultiplier = DEFAULT_REWARD_MULTIPLIER;
  int introPopupInterval = DEFAULT_POPUP_INTERVAL;
  bool isEnableFromTrivia = false, isEnableFromSubmain = false, isEnableFromMinigame = false,
       isEnableFromBattlePass = false;
  bool HasMonetizrOpen = false;

  void RemoteConfigInit(GameConfigManager& remoteConfig);
  bool IsEnableMonetizr() const;
  // The most one campaign pays now: income per cycle times the multiplier, whole, saturated.
  std::uint64_t RewardCap() const;
  // The add-currency action: refuses a negative or broken amount, pays at most the cap.
  void AddCurrency(double amount);

  // The service; the local stand-in unless a test set one before the component started.
  std::shared_ptr<sdk::SponsorService> service;
  int remoteConfigInitCalls = 0;

 protected:
  void Start() override;
};

// `value` as a whole number of the service's unsigned type: 0 for a negative or broken value,
// the type's largest for one beyond it.
std::uint64_t SaturatingWhole(double value);
