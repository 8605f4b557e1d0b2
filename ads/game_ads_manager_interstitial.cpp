// Interstitials: trigger-point lookups, the permission, the show, the idle and battle-pass points.
#include "ads/game_ads_manager.h"

#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "core/network_utils.h"
#include "core/remote_config_reader.h"
#include "room/game_room_manager.h"

std::optional<TriggerISAdsRevamp> GameAdsManager::CheckingTriggerIsAdsRevampPoints(const std::string& pointName) {
  // An empty list reads the trigger points again, and nothing else: the other values, the
  // networks and the main screen's countdowns stay as they are.
  if (TriggerIsAdsRevampPoints.empty()) {
    // The online config is read only with a connection and once the game has loaded it. Otherwise
    // the list stays empty and the lookup below gives nullopt, so the next call tries again.
    const GameManager* gm = GameManager::Instance();
    if (NetworkUtils::HasConnection() && gm && gm->isLoadConfigOnline)
      ReadTriggerPoints(RemoteConfigReader::ValueOf("config_is_ads_new"));
  }
  return CheckTriggerISAds(pointName);
}

std::optional<TriggerISAdsRevamp> GameAdsManager::CheckTriggerISAds(const std::string& pointName) const {
  for (const auto& point : TriggerIsAdsRevampPoints)
    if (point.key == pointName) return point;
  return std::nullopt;
}

// Both countdowns must have run out: one restarts with each interstitial request, the other with
// each rewarded request.
bool GameAdsManager::AllowISToShow() const {
  return ISRemaining_New <= 0 && ISRWRemaining_New <= 0 && IsInterstitialReady();
}

void GameAdsManager::ShowInterstitial(std::function<void()> finished) {
  // The countdowns restart before any check, so a request that shows nothing still delays the next
  // interstitial.
  ISRemaining_New = _ISCountdown_new;
  ISIdleRemaining_new = _ISIdleCountdown_new;
  auto done = [&finished] {
    if (finished) finished();
  };
  // Ad removal blocks interstitials only while NoAdsFS is also set. Each early exit still runs the
  // finish action, so the caller's flow goes on.
  if (!AdGateOpen() || (OwnsAdRemoval() && NoAdsFS)) {
    done();
    return;
  }
  IGameAds* network = ChooseNetwork(AdsType::interstitiaAd);
  if (!network) {
    done();
    return;
  }
  ++numberOfAdsShowed;
  // The finish action is moved to the network here, so done must not be called after this line.
  network->ShowInterstitial(std::move(finished));
}

void GameAdsManager::OnBattlePassRewardClaimed() {
  if (ISBattlePassCounter_New != ISBattlePassCount_New) return;
  ISBattlePassCounter_New = 0;
  FireTrigger(TriggerISRevampPoint::battle_pass_win);
}

void GameAdsManager::FireTrigger(TriggerISRevampPoint point) {
  GameRoomManager* room = GameRoomManager::Instance();
  if (!room) return;
  // Any point other than idle takes the battle-pass path.
  if (point == TriggerISRevampPoint::idle)
    room->PlayISIdlePopupIfAvailable(0.2f, nullptr);
  else
    room->PlayISBattlePassIfAvailable(0.2f, nullptr);
}
