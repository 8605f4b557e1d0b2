#pragma once
// Tags of a rewarded-ad offer: RewardAdEventEnable reports the offer when it shows,
// RewardAdEventClick reports the click, whether an ad was ready, and arms the delivery report.
// The minigame variants name the reward after the machine the room runs.
#include <string>
#include <utility>

#include "engine/game_object.h"
#include "services/analytics_enums.h"

// What the template sets on every rewarded-ad tag.
class RewardAdTag : public engine::Component {
 public:
  RewardAdType rewardAdType = RewardAdType::INSTANT_MONEY;
  RewardAdPosition rewardAdPosition = RewardAdPosition::MAIN_GAMEPLAY;
};

class RewardAdEventEnable : public RewardAdTag {
 protected:
  void OnEnable() override;
};

class RewardAdEventClick : public RewardAdTag {
 public:
  void OnEventClick();
};

class RewardAdMinigameEventEnable : public RewardAdTag {
 protected:
  void OnEnable() override;
};

class RewardAdMinigameEventClick : public RewardAdTag {
 public:
  void OnEventClick();
};

// The reward name of the minigame tags: punch or hammer by the room's exercise, "null" for
// rewards that are not a minigame's.
std::string MinigameRewardName(RewardAdType type);
