#include "ads/monetizr_sponsored_manager.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "ads/game_ads_manager.h"
#include "core/currency_positions.h"
#include "core/game_config_manager.h"
#include "core/game_manager.h"
#include "core/game_sound_manager.h"
#include "core/game_state.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "services/game_analytics_manager.h"
#include "ui/menu_manager.h"

std::uint64_t SaturatingWhole(double value) {
  if (!(value > 0)) return 0;  // negative, zero or NaN
  constexpr double limit = static_cast<double>(std::numeric_limits<std::uint64_t>::max());
  if (value >= limit) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(value);
}

void MonetizrSponsoredManager::Start() {
  if (!service) service = std::make_shared<sdk::LocalSponsorService>();
  engine::Ref<MonetizrSponsoredManager> self(this);
  service->Init(key, {.uiVisible =
                          [self](bool visible) {
                            MonetizrSponsoredManager* me = self.Get();
                            if (!me || !GameManager::Instance()) return;
                            GameAdsManager* ads = GameAdsManager::Instance();
                            if (visible) {
                              if (ads) ads->HideBanner();
                              me->service->SetMaxCoinReward(me->RewardCap());
                            } else if (ads) {
                              ads->CheckShowBannerAds();
                            }
                            me->HasMonetizrOpen = visible;
                          },
                      .soundSwitch =
                          [](bool on) {
                            if (GameSoundManager* sound = GameSoundManager::Instance()) {
                              if (on) sound->ResumeAll();
                              else sound->PauseAll();
                            }
                          }});
  service->SetGameCoinAsset({.title = "Money",
                             .getCurrency =
                                 [] {
                                   const GameState* s = GameManager::CurrentState();
                                   return s ? SaturatingWhole(s->GetMoney()) : 0;
                                 },
                             .addCurrency =
                                 [self](double amount) {
                                   if (MonetizrSponsoredManager* me = self.Get()) me->AddCurrency(amount);
                                 },
                             .maxAmount = 100});
}

void MonetizrSponsoredManager::RemoteConfigInit(GameConfigManager& remoteConfig) {
  ++remoteConfigInitCalls;
  const nlohmann::json doc = engine::ParseJson(remoteConfig.GetValueString("config_monetizr", ""));
  auto flag = [&](const char* name) {
    return doc.is_object() && doc.contains(name) && doc[name].is_boolean() && doc[name].get<bool>();
  };
  auto number = [&](const char* name, int fallback) {
    if (!doc.is_object() || !doc.contains(name) || !doc[name].is_number_integer()) return fallback;
    const auto v = doc[name].get<std::int64_t>();
    return v >= 0 && v <= std::numeric_limits<int>::max() ? static_cast<int>(v) : fallback;
  };
  enableMonetizr = flag("enable");
  isEnableFromTrivia = flag("enableIntroFromTrivia");
  isEnableFromSubmain = flag("enableIntroFromSubmain");
  isEnableFromMinigame = flag("enableIntroFromMiniGame");
  isEnableFromBattlePass = flag("enableIntroFromBattlePass");
  enableLevelMonetizr = number("levelEnable", DEFAULT_ENABLE_LEVEL);
  rewardMultiplier = number("rewardMultiplier", DEFAULT_REWARD_MULTIPLIER);
  introPopupInterval = number("introPopupInterval", DEFAULT_POPUP_INTERVAL);
  if (!IsEnableMonetizr() && service) service->DeactivateCampaigns();
  engine::Log::Info("[Monetizr] >>>>>>>EnableMonetizr: {}", enableMonetizr);
  engine::Log::Info("[Monetizr] >>>>>>>LevelEnableMonetizr: {}", enableLevelMonetizr);
  engine::Log::Info("[Monetizr] >>>>>>>IsEnableMonetizr: {}", IsEnableMonetizr());
}

bool MonetizrSponsoredManager::IsEnableMonetizr() const {
  const GameState* s = GameManager::CurrentState();
  return s && enableMonetizr && s->Progress >= enableLevelMonetizr;
}

std::uint64_t MonetizrSponsoredManager::RewardCap() const {
  const GameState* s = GameManager::CurrentState();
  return s ? SaturatingWhole(s->TotalMoneyPerSecond() * rewardMultiplier) : 0;
}

void MonetizrSponsoredManager::AddCurrency(double amount) {
  GameState* s = GameManager::CurrentState();
  if (!s) return;
  if (!std::isfinite(amount) || amount < 0) {
    engine::Log::Warning("[Monetizr] A sponsor reward of {} is refused", amount);
    return;
  }
  const double paid = std::min(std::floor(amount), static_cast<double>(RewardCap()));
  if (paid <= 0) return;
  s->AddMoney(paid, false, true);
  if (MenuManager* hub = MenuManager::Instance()) hub->DisplayMoneyRewardEffect(nullptr);
  if (auto* analytics = GameAnalyticsManager::Instance()) analytics->EventMoneyReceive(MoneyReceivePosition::monetizr, paid);
}
