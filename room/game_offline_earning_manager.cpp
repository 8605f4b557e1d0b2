/*
 * Turns time spent away into claimable money and offers it in a popup. RemoteConfigUpdate sets the
 * limits, from the remote config when online or from the saved settings otherwise.
 * IsHasOfflineEarningRewardCanReceive moves the time away into the game state's claimable totals,
 * priced by CalculateOfflineEarningMoney, and UpdateOfflineEarning passes those totals to the
 * menu. The time away lives in GameManager and is zeroed once counted, so repeated checks do not
 * pay for it twice.
 */
#include "room/game_offline_earning_manager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "ads/game_ads_manager.h"
#include "core/game_config_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/remote_config_reader.h"
#include "core/time_utils.h"
#include "engine/engine.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "ui/menu_manager.h"

namespace {

constexpr const char* kPrefix = "GameOfflineEarningManager_";

// A remote duration or factor is used only when it is a number from 0 up to its sane maximum.
double MaxOf(std::string_view key) {
  return key == "earningFactor" ? RemoteConfigReader::MaxFactor : RemoteConfigReader::MaxDurationMinutes;
}
// A value that is not accepted leaves the field as it was.
void ReadNumber(const nlohmann::json& doc, const char* key, float& field) {
  if (auto v = RemoteConfigReader::NumberAsFloat(doc, key, 0, MaxOf(key), "GameOfflineEarningManager")) field = *v;
}
}  // namespace

void GameOfflineEarningManager::RemoteConfigUpdate(bool isOnline, std::function<void()> finish) {
  auto& settings = engine::Engine::Current().settings();
  struct Field {
    const char* key;
    float* value;
  };
  // Order matters: the four durations come first because the loop below divides exactly the first
  // four by 60. The factor has no unit and stays last.
  const Field fields[] = {{"thresholdMinute", &thresholdTime},
                          {"maxEarningMinute", &maxEarningTimeDefaultTime},
                          {"maxEarningMinuteRemoveAds", &maxEarningTimeRemoveAdsTime},
                          {"minEarningMinute", &minEarningTime},
                          {"earningFactor", &earningFactor}};
  const std::string enableKey = std::string(kPrefix) + "enableOfferRemoteAds";
  // The durations are held in seconds once configured; a later configuration starts from minutes.
  if (configuredInSeconds_)
    for (int i = 0; i < 4; ++i) *fields[i].value /= 60;
  // From here to the multiplications below, the durations are in minutes, which is also the unit
  // saved to the settings.
  if (isOnline) {
    const GameManager* gm = GameManager::Instance();
    const std::string text = gm && gm->GameConfigManager ? gm->GameConfigManager->GetValueString("config_offline", "") : "";
    const nlohmann::json doc = engine::ParseJson(text);
    if (doc.is_object()) {
      for (const Field& f : fields) ReadNumber(doc, f.key, *f.value);
      if (auto it = doc.find("enableOfferRemoteAds"); it != doc.end() && it->is_boolean()) EnableOfferRemoteAds = it->get<bool>();
    } else if (!text.empty()) {
      engine::Log::Warning("[GameOfflineEarningManager] config_offline is not a JSON object; the current values stay");
    }
    // Saved even when the remote text was empty or unusable, so the settings then hold the values
    // already in force.
    for (const Field& f : fields) settings.SetFloat(std::string(kPrefix) + f.key, *f.value);
    settings.SetInt(enableKey, EnableOfferRemoteAds ? 1 : -1);
    settings.Save();
  } else {
    for (const Field& f : fields) {
      // The current value is the default for a missing key, and a saved number outside the allowed
      // range is ignored.
      const float cached = settings.GetFloat(std::string(kPrefix) + f.key, *f.value);
      if (RemoteConfigReader::InRange(cached, 0, MaxOf(f.key))) *f.value = cached;
    }
    if (settings.HasKey(enableKey)) EnableOfferRemoteAds = settings.GetInt(enableKey) == 1;
  }
  // Back to seconds. A 30-minute limit becomes 1800; the next call first divides it to 30 again,
  // without which it would grow to 108000.
  thresholdTime *= 60;
  maxEarningTimeDefaultTime *= 60;
  maxEarningTimeRemoveAdsTime *= 60;
  minEarningTime *= 60;
  configuredInSeconds_ = true;
  const GameAdsManager* ads = GameAdsManager::Instance();
  maxEarningTimeCatOfferTime = static_cast<float>((ads ? ads->catOfferRewardMaxOfflineEarningMinute : 240) * 60);
  UpdateMaxEarningSecondTime();
  if (finish) finish();
}

// The cat offer can only raise the limit: with 7200 s from the other rule, an offer of 14400 s
// wins, while one of 3600 s changes nothing.
void GameOfflineEarningManager::UpdateMaxEarningSecondTime() {
  const GameState* state = GameManager::CurrentState();
  maxEarningSecond = state && state->IsNoAdsSubscriptionPurchased ? maxEarningTimeRemoveAdsTime : maxEarningTimeDefaultTime;
  if (state && state->CatOfferPurchased() && maxEarningTimeCatOfferTime > maxEarningSecond)
    maxEarningSecond = maxEarningTimeCatOfferTime;
}

bool GameOfflineEarningManager::IsHasOfflineEarningRewardCanReceive() {
  GameManager* gm = GameManager::Instance();
  GameState* state = GameManager::CurrentState();
  if (!gm || !state) return false;
  const double away = gm->OfflineTimeSeconds;
  // Time away must exceed the threshold; a shorter or equal stretch stays in OfflineTimeSeconds
  // uncounted.
  if (away > thresholdTime) {
    const double old = state->OfflineEarningTimeCanClaim;
    // The new total is stored before the calculation, which compares it with the limit, while the
    // old total is passed in. OfflineTimeSeconds is cleared only afterwards because the
    // calculation reads it too.
    state->OfflineEarningTimeCanClaim = old + away;
    state->OfflineEarningMoneyCanClaim += CalculateOfflineEarningMoney(old);
    gm->OfflineTimeSeconds = 0;
  }
  // Money left unclaimed from an earlier absence also counts, even if nothing was added now.
  return state->OfflineEarningMoneyCanClaim > 0;
}

double GameOfflineEarningManager::CalculateOfflineEarningMoney(double oldTimeOffline) {
  UpdateMaxEarningSecondTime();
  const GameManager* gm = GameManager::Instance();
  const GameState* state = GameManager::CurrentState();
  if (!gm || !state) return 0;
  const double cap = maxEarningSecond;
  if (cap < oldTimeOffline) return 0;
  // Only time still under the limit is paid. With a limit of 7200, 6000 already counted and 3000
  // new, the total of 9000 is over, so 1200 s are paid; at 10 per second and factor 0.5 that is
  // 6000.
  const double t = state->OfflineEarningTimeCanClaim > cap ? cap - oldTimeOffline : gm->OfflineTimeSeconds;
  const double m = state->TotalMoneyPerSecond();
  const double f = earningFactor;
  double v = t * m * f;
  // The minimum is applied before the maximum, so the limit wins if the minimum is the larger.
  v = std::max(v, m * minEarningTime * f);
  v = std::min(v, m * cap * f);
  return std::nearbyint(v);  // the default rounding mode: halves to the even neighbour
}

// On the early false returns, finish is neither called nor kept; otherwise it is handed to the
// popup.
bool GameOfflineEarningManager::UpdateOfflineEarning(std::function<void()> finish) {
  GameManager* gm = GameManager::Instance();
  GameState* state = GameManager::CurrentState();
  if (!gm || !state || state->OfflineEarningMoneyCanClaim <= 0) return false;
  gm->OfflineTimeSeconds = 0;
  MenuManager* hub = MenuManager::Instance();
  if (!hub) return false;
  const float progress = static_cast<float>(state->OfflineEarningTimeCanClaim / (maxEarningSecond * earningFactor));
  return hub->DisplayOfflineEarningPopup(state->OfflineEarningTimeCanClaim, state->OfflineEarningMoneyCanClaim, progress,
                                         std::move(finish));
}

std::string GameOfflineEarningManager::MaxEarningHour() const { return TimeUtils::SecondToHour(maxEarningSecond); }
