#pragma once
// Sponsored-campaign rewards: "config_monetizr". A completed campaign pays money, at most
// `rewardMultiplier` times the income per cycle; a teaser icon on the training screen and an
// intro after some screens invite the player; nothing of it for a player who removed the ads.
#include <cstdint>
#include <memory>
#include <string>

#include "core/singleton.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "sdk/sponsor_service.h"

class GameConfigManager;

enum class MonetizrOpenRoute { FromTrivia = 0, FromSubmain = 1, FromMiniGame = 2, FromBattlePass = 3 };

class MonetizrSponsoredManager : public Singleton<MonetizrSponsoredManager> {
 public:
  static constexpr int DEFAULT_ENABLE_LEVEL = 2;
  static constexpr int DEFAULT_REWARD_MULTIPLIER = 180;
  static constexpr int DEFAULT_POPUP_INTERVAL = 45;
  static constexpr float kTeaserDelaySeconds = 2;

  // The service's client key: a build setting, never logged.
  std::string key = "local-sponsor-key";
  engine::Vec2 tinyMenuTeaserPos{0, 451};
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

  // Offers the intro after a route whose switch is on, at most once per cool-down.
  void TriggerShowIntroPopup(MonetizrOpenRoute route);
  bool IsCoolingDown() const;
  // Re-checks the teaser and, when allowed, shows it 2 s later.
  void CheckAndActiveMonetizrFloatIcon();
  void HideTeaser();
  // Campaigns are active for the player and the service has some loaded.
  bool HasActiveCampaigns() const;
  // After a level-up: the teaser again, or the service asked for campaigns anew.
  void CheckAfterLevelUp();
  // An ad-removing product is owned: the teaser goes and the service's campaigns end.
  void TurnOffForRemoveAds();
  // The service's report of one of its screens.
  void OnUserEvent(const std::string& campaignId, const std::string& placement, int eventType);

  // The service; the local stand-in unless a test set one before the component started.
  std::shared_ptr<sdk::SponsorService> service;
  int remoteConfigInitCalls = 0;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine C_Cooldown(float seconds);
  engine::Routine C_ActiveMonetizrIcon();
  // The training screen is in front: no other exercise, no level-up, no full-screen tab.
  static bool TrainingScreenInFront();
  engine::RoutineId cooldownRoutine, c_ActiveMonetizrIcon;
};

// `value` as a whole number of the service's unsigned type: 0 for a negative or broken value,
// the type's largest for one beyond it.
std::uint64_t SaturatingWhole(double value);
