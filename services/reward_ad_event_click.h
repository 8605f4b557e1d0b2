#pragma once
// Tags of a rewarded-ad offer: RewardAdEventEnable reports the offer when it shows,
// RewardAdEventClick reports the click, whether an ad was ready, and arms the delivery report.
// The minigame variants name the reward after the machine the room runs.
#include <string>
#include <utility>

#include "engine/game_object.h"
#include "services/analytics_enums.h"

class RewardAdEventEnable : public engine::Component {
 public:
  RewardAdType rewardAdType = RewardAdType::INSTANT_MONEY;
  RewardAdPosition rewardAdPosition = RewardAdPosition::MAIN_GAMEPLAY;

 protected:
  void OnEnable() override;
};

class RewardAdEventClick : public engine::Component {
 public:
  RewardAdType rewardAdType = RewardAdType::INSTANT_MONEY;
  RewardAdPosition rewardAdPosition = RewardAdPosition::MAIN_GAMEPLAY;
  void OnEventClick();
};

class RewardAdMinigameEventEnable : public engine::Component {
 public:
  RewardAdType rewardAdType = RewardAdType::MINIGAMES_MONEY_X2;
  RewardAdPosition rewardAdPosition = RewardAdPosition::MINIGAMES;

 protected:
  void OnEnable() override;
};

class RewardAdMinigameEventClick : public engine::Component {
 public:
  RewardAdType rewardAdType = RewardAdType::MINIGAMES_MONEY_X2;
  RewardAdPosition rewardAdPosition = RewardAdPosition::MINIGAMES;
  void OnEventClick();
};

// The reward name of the minigame tags: punch or hammer by the room's exercise, "null" for
// rewards that are not a minigame's.
std::string MinigameRewardName(RewardAdType type);
