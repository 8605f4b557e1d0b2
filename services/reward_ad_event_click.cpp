/*
 * Reports rewarded-ad offers as they show and as they are clicked. Each component turns its tag
 * into a reward text and a position text, and a tag without them reports nothing. A click also
 * reports whether an ad is ready and, if so, registers a callback that reports the delivered
 * reward later. The minigame variants keep the position text but name the reward after the current
 * exercise.
 */
#include "services/reward_ad_event_click.h"

#include <stdexcept>

#include "ads/game_ads_manager.h"
#include "engine/log.h"
#include "room/game_room_manager.h"
#include "services/game_analytics_manager.h"
#include "services/reward_ad_event_manager.h"

namespace {

// The pair of the offer's texts; nothing (and one log line) for a tag set to NONE.
std::optional<std::pair<std::string, std::string>> Texts(GameAnalyticsManager& a, RewardAdType type,
                                                         RewardAdPosition position) {
  try {
    // The lookup throws for a tag it cannot name; caught here, so a wrongly tagged button still
    // works and only its report is lost.
    return a.GetRWAdRewardInfo(type, position);
  } catch (const std::invalid_argument&) {
    engine::Log::Warning("[Analytics] A rewarded-ad tag names no reward or position; nothing is reported");
    return std::nullopt;
  }
}

bool RewardedReady() {
  GameAdsManager* ads = GameAdsManager::Instance();
  // A missing ads manager counts as not ready.
  return ads && ads->IsRewardedReady();
}

// The ready branch of a click: report readiness and arm the delivery report, or report not ready.
void ReportReadiness(GameAnalyticsManager& a, const std::string& reward, const std::string& position) {
  if (RewardedReady()) {
    a.VideoAdShowReadyEvent(reward, position);
    if (RewardAdEventManager* slot = RewardAdEventManager::Instance())
      slot->AddFinishWatchAdCallback([reward, position] {
        if (GameAnalyticsManager* m = GameAnalyticsManager::Instance()) m->VideoAdRewardDeliveredEvent(reward, position);
      });
  } else {
    a.VideoAdShowNotReadyEvent(reward, position);
  }
}

}  // namespace

// Every exercise other than Mini_Punch, and a missing room, gives the hammer name: MINIGAMES_DMG
// becomes "dmg_punch" during Mini_Punch and "dmg_hammer" otherwise. Other reward types give the
// literal text "null".
std::string MinigameRewardName(RewardAdType type) {
  const GameRoomManager* room = GameRoomManager::Instance();
  const bool punch = room && room->CurrentExercise() == Exercise::Mini_Punch;
  if (type == RewardAdType::MINIGAMES_MONEY_X2) return punch ? "money_punch_x2" : "money_hammer_x2";
  if (type == RewardAdType::MINIGAMES_DMG) return punch ? "dmg_punch" : "dmg_hammer";
  return "null";
}

void RewardAdEventEnable::OnEnable() {
  GameAnalyticsManager* a = GameAnalyticsManager::Instance();
  if (!a) return;
  if (auto texts = Texts(*a, rewardAdType, rewardAdPosition)) a->VideoAdOfferEvent(texts->first, texts->second);
}

void RewardAdEventClick::OnEventClick() {
  GameAnalyticsManager* a = GameAnalyticsManager::Instance();
  if (!a) return;
  auto texts = Texts(*a, rewardAdType, rewardAdPosition);
  // Stops before both reports, so an unnamed tag registers no delivery callback either.
  if (!texts) return;
  a->VideoAdOfferClickEvent(texts->first, texts->second);
  ReportReadiness(*a, texts->first, texts->second);
}

void RewardAdMinigameEventEnable::OnEnable() {
  GameAnalyticsManager* a = GameAnalyticsManager::Instance();
  if (!a) return;
  // The lookup is still needed for the position and to filter out unnamed tags; its reward text is
  // dropped.
  if (auto texts = Texts(*a, rewardAdType, rewardAdPosition)) a->VideoAdOfferEvent(MinigameRewardName(rewardAdType), texts->second);
}

void RewardAdMinigameEventClick::OnEventClick() {
  GameAnalyticsManager* a = GameAnalyticsManager::Instance();
  if (!a) return;
  auto texts = Texts(*a, rewardAdType, rewardAdPosition);
  if (!texts) return;
  // Taken once, so the readiness, click and later delivery reports carry the same name even if the
  // exercise changes before the ad ends.
  const std::string reward = MinigameRewardName(rewardAdType);
  ReportReadiness(*a, reward, texts->second);
  a->VideoAdOfferClickEvent(reward, texts->second);
}
