/*
 * Connects the sponsor service to the game: it feeds the service the player's balance and reward
 * cap, turns its callbacks into money, banner, sound and analytics calls, and decides when its
 * intro and teaser may appear. Start() creates and wires the service, while RemoteConfigInit()
 * fills the switches that IsEnableMonetizr() combines with the player's level. Methods that touch
 * the service first check that it exists, so config or level-up calls before Start() do no harm.
 * The two routines hold timing state: one is the intro's cool-down, the other the teaser's delay.
 */
#include "ads/monetizr_sponsored_manager.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "ads/att_manager.h"
#include "ads/game_ads_manager.h"
#include "core/currency_positions.h"
#include "core/game_config_manager.h"
#include "core/game_manager.h"
#include "core/game_sound_manager.h"
#include "core/game_state.h"
#include "engine/engine.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "room/game_room_manager.h"
#include "services/game_analytics_manager.h"
#include "ui/main_menu.h"
#include "ads/teaser_helper.h"
#include "ui/menu_manager.h"

std::uint64_t SaturatingWhole(double value) {
  // Written as a negated comparison because NaN fails every comparison; `value <= 0` would let it
  // through to the cast.
  if (!(value > 0)) return 0;  // negative, zero or NaN
  constexpr double limit = static_cast<double>(std::numeric_limits<std::uint64_t>::max());
  // The largest 64-bit value has no exact double and rounds up to 2^64, so `>=` is needed: casting
  // 2^64 itself would be undefined. Below that the cast just drops the fraction, as 12.9 becomes
  // 12.
  if (value >= limit) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(value);
}

void MonetizrSponsoredManager::Start() {
  // A service set beforehand is kept; only an empty pointer gets the local one.
  if (!service) service = std::make_shared<sdk::LocalSponsorService>();
  // The service keeps these callbacks, so those that need the manager hold a Ref and look it up on
  // each call, doing nothing when it yields null.
  engine::Ref<MonetizrSponsoredManager> self(this);
  // The device's advertising id, limited unless the player allowed tracking.
  const ATTManager* att = ATTManager::Instance();
  service->SetAdvertisingIds(engine::Engine::Current().platform().device.deviceUniqueIdentifier,
                             !(att && att->Status() == 3));
  service->Init(key, {.requestsCompleted =
                          [self] {
                            MonetizrSponsoredManager* me = self.Get();
                            if (!me) return;
                            engine::Log::Info("{}", me->service->HasCampaignsAndActive()
                                                        ? "Monetizr: Has Campaigns And Active"
                                                        : "Monetizr: No Campaigns And Active");
                          },
                      .soundSwitch =
                          [](bool on) {
                            if (GameSoundManager* sound = GameSoundManager::Instance()) {
                              if (on) sound->ResumeAll();
                              else sound->PauseAll();
                            }
                          },
                      .uiVisible =
                          [self](bool visible) {
                            MonetizrSponsoredManager* me = self.Get();
                            // Without a GameManager the whole report is dropped, HasMonetizrOpen
                            // included.
                            if (!me || !GameManager::Instance()) return;
                            GameAdsManager* ads = GameAdsManager::Instance();
                            if (visible) {
                              if (ads) ads->HideBanner();
                              // The cap follows the player's income, so it is sent anew each time
                              // a screen opens rather than once at start-up.
                              me->service->SetMaxCoinReward(me->RewardCap());
                            } else if (ads) {
                              ads->CheckShowBannerAds();
                            }
                            me->HasMonetizrOpen = visible;
                          },
                      .userEvent =
                          [self](const std::string& campaign, const std::string& placement, int type) {
                            if (MonetizrSponsoredManager* me = self.Get()) me->OnUserEvent(campaign, placement, type);
                          }});
  service->SetTeaserPosition(tinyMenuTeaserPos.x, tinyMenuTeaserPos.y);
  service->SetGameCoinAsset({.title = "Money",
                             .getCurrency =
                                 [] {
                                   const GameState* s = GameManager::CurrentState();
                                   // The balance is a double in the game but unsigned in the
                                   // service; a missing state reads as 0.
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
  // A config that is not a JSON object leaves each switch off and each number at its default,
  // since both readers below test for an object first.
  const nlohmann::json doc = engine::ParseJson(remoteConfig.GetValueString("config_monetizr", ""));
  auto flag = [&](const char* name) {
    return doc.is_object() && doc.contains(name) && doc[name].is_boolean() && doc[name].get<bool>();
  };
  auto number = [&](const char* name, int fallback) {
    if (!doc.is_object() || !doc.contains(name) || !doc[name].is_number_integer()) return fallback;
    const auto v = doc[name].get<std::int64_t>();
    // Negative, fractional, quoted or too large numbers give the fallback: -5 or "90" for
    // rewardMultiplier both yield 180. Zero is accepted, and there it makes the reward cap 0.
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
  // This also runs when the switch is on but the player's level is too low or no state is loaded
  // yet. CheckAfterLevelUp() restarts the client once the level is reached.
  if (!IsEnableMonetizr() && service) {
    service->HideTinyMenuTeaser();
    service->DeactivateCampaigns();
  }
  engine::Log::Info("[Monetizr] >>>>>>>EnableMonetizr: {}", enableMonetizr);
  engine::Log::Info("[Monetizr] >>>>>>>LevelEnableMonetizr: {}", enableLevelMonetizr);
  engine::Log::Info("[Monetizr] >>>>>>>IsEnableMonetizr: {}", IsEnableMonetizr());
}

bool MonetizrSponsoredManager::IsEnableMonetizr() const {
  const GameState* s = GameManager::CurrentState();
  // The level bound is inclusive: with the default of 2, Progress 1 is off and Progress 2 is on.
  // Without a state the feature counts as off.
  return s && enableMonetizr && s->Progress >= enableLevelMonetizr;
}

std::uint64_t MonetizrSponsoredManager::RewardCap() const {
  const GameState* s = GameManager::CurrentState();
  // An income of 50.5 with the multiplier 180 gives 9090. The product is computed in floating
  // point, so a huge income saturates instead of wrapping.
  return s ? SaturatingWhole(s->TotalMoneyPerSecond() * rewardMultiplier) : 0;
}

void MonetizrSponsoredManager::AddCurrency(double amount) {
  GameState* s = GameManager::CurrentState();
  if (!s) return;
  // NaN has to be caught before std::min, whose result with NaN depends on the argument order.
  if (!std::isfinite(amount) || amount < 0) {
    engine::Log::Warning("[Monetizr] A sponsor reward of {} is refused", amount);
    return;
  }
  // The cap is computed again at payment, whatever cap the service was last given. With a cap of
  // 9090, an amount of 12000.7 pays 9090 and 12.7 pays 12.
  const double paid = std::min(std::floor(amount), static_cast<double>(RewardCap()));
  // A fraction below 1 or a cap of 0 ends here, so neither the effect nor the analytics event
  // appears for an empty payment.
  if (paid <= 0) return;
  s->AddMoney(paid, false, true);
  if (MenuManager* hub = MenuManager::Instance()) hub->DisplayMoneyRewardEffect(nullptr);
  // Analytics receives the amount really added, not the one the service asked for.
  if (auto* analytics = GameAnalyticsManager::Instance()) analytics->EventMoneyReceive(MoneyReceivePosition::monetizr, paid);
}

bool MonetizrSponsoredManager::HasActiveCampaigns() const {
  return IsEnableMonetizr() && service && service->HasCampaignsAndActive();
}

// ---- Intro ---------------------------------------------------------------------------------------

bool MonetizrSponsoredManager::IsCoolingDown() const { return cooldownRoutine.Valid() && IsRoutineRunning(cooldownRoutine); }

void MonetizrSponsoredManager::TriggerShowIntroPopup(MonetizrOpenRoute route) {
  // A route outside the four known ones falls through to false, so a new enum value needs its own
  // switch here.
  const bool on = route == MonetizrOpenRoute::FromTrivia      ? isEnableFromTrivia
                  : route == MonetizrOpenRoute::FromSubmain   ? isEnableFromSubmain
                  : route == MonetizrOpenRoute::FromMiniGame  ? isEnableFromMinigame
                  : route == MonetizrOpenRoute::FromBattlePass ? isEnableFromBattlePass
                                                               : false;
  if (!on || !service) return;
  const GameState* s = GameManager::CurrentState();
  MenuManager* hub = MenuManager::Instance();
  // A missing state or menu hub does not block the intro; only an owned ad-removing product, a
  // running cool-down or an open popup does.
  if ((s && !s->NoAnyRemoveAdsPurchased()) || IsCoolingDown() || (hub && hub->HasOpenPopup())) return;
  // The callback captures nothing and looks up the ads manager when called, so it does not depend
  // on this object still existing.
  service->ShowCampaignNotificationAndEngage([](int status) {
    if (status != 0) return;
    if (GameAdsManager* ads = GameAdsManager::Instance()) ads->CheckShowBannerAds();
  });
  // The cool-down counts from the offer, not from the moment the intro closes, and starts whatever
  // status comes back. The interval is read here, so a later config change affects only the next
  // cool-down.
  if (!IsCoolingDown()) cooldownRoutine = StartRoutine(C_Cooldown(static_cast<float>(introPopupInterval)));
}

// The routine has no work of its own: IsCoolingDown() only asks whether it is still running.
engine::Routine MonetizrSponsoredManager::C_Cooldown(float seconds) { co_await engine::WaitSeconds{seconds}; }

// ---- Teaser --------------------------------------------------------------------------------------

bool MonetizrSponsoredManager::TrainingScreenInFront() {
  // Without a room the answer is no, but a missing main menu counts as having no full-screen tab
  // open.
  const GameRoomManager* room = GameRoomManager::Instance();
  const MainMenu* screen = MainMenu::Instance();
  return room && room->CurrentExercise() == Exercise::Training && !room->IsLevelUpInProgress() &&
         !(screen && screen->IsOpenFullTabMenuPopup());
}

void MonetizrSponsoredManager::HideTeaser() {
  if (service) service->HideTinyMenuTeaser();
}

void MonetizrSponsoredManager::CheckAndActiveMonetizrFloatIcon() {
  const GameState* s = GameManager::CurrentState();
  if (!IsEnableMonetizr() || !s || !s->IsFinishBeginningTutorial() || !s->NoAnyRemoveAdsPurchased()) {
    HideTeaser();
    return;
  }
  // Stopping the earlier wait restarts the delay and keeps a single one pending: a second call
  // after 1.5 s shows the teaser 3.5 s after the first.
  if (c_ActiveMonetizrIcon.Valid()) StopRoutine(c_ActiveMonetizrIcon);
  c_ActiveMonetizrIcon = StartRoutine(C_ActiveMonetizrIcon());
}

engine::Routine MonetizrSponsoredManager::C_ActiveMonetizrIcon() {
  co_await engine::WaitSeconds{kTeaserDelaySeconds};
  const TeaserHelper* helper = TeaserHelper::Instance();
  // The player can leave the training screen during the delay, so the place is tested again here
  // instead of relying on the state at the call.
  if (!TrainingScreenInFront() || !helper || !helper->IsActiveInScene) {
    HideTeaser();
    co_return;
  }
  if (service) service->ShowTinyMenuTeaser();
}

void MonetizrSponsoredManager::Update() {
  // These cheap tests run each frame and skip the screen check while the teaser may not be visible
  // anyway.
  if (!service || !GameManager::Instance() || !GameRoomManager::Instance() || !service->TinyTeaserCanBeVisible()) return;
  // Update only hides. Coming back to the training screen does not show the teaser by itself; that
  // takes another CheckAndActiveMonetizrFloatIcon().
  if (!TrainingScreenInFront()) HideTeaser();
}

void MonetizrSponsoredManager::CheckAfterLevelUp() {
  if (!IsEnableMonetizr() || !service) return;
  if (service->HasCampaignsAndActive()) {
    CheckAndActiveMonetizrFloatIcon();
    return;
  }
  // With no active campaigns there is nothing to show yet, so the teaser is permitted first and
  // the client is then restarted to look for campaigns.
  service->SetTinyTeaserCanBeVisible(true);
  service->RestartClient();
}

void MonetizrSponsoredManager::TurnOffForRemoveAds() {
  const GameState* s = GameManager::CurrentState();
  // A missing state is treated as unknown ownership and changes nothing.
  if (!s || s->NoAnyRemoveAdsPurchased() || !service || !service->HasCampaignsAndActive()) return;
  HideTeaser();
  service->DeactivateCampaigns();
}

// ---- User events ---------------------------------------------------------------------------------

void MonetizrSponsoredManager::OnUserEvent(const std::string&, const std::string& placement, int eventType) {
  // Placement names must match the service's strings exactly; an unlisted placement or event type
  // is ignored without a log line.
  GameAnalyticsManager* analytics = GameAnalyticsManager::Instance();
  if (!analytics) return;
  if (eventType == sdk::SponsorService::Impression) {
    if (placement == "TinyTeaser") {
      analytics->MonetizrFloatingiconShow();
    } else if (placement == "RewardsCenterScreen" || placement == "NotificationScreen" || placement == "CongratsScreen") {
      analytics->MonetizrStaticscreensShow(placement);
    } else if (placement == "MiniGameScreen" || placement == "Html5VideoScreen" || placement == "HtmlPageScreen" ||
               placement == "SurveyScreen") {
      analytics->MonetizrEngagementSceneShow();
    } else if (placement == "EmailEnterScreen") {
      analytics->MonetizrBrandCouponSceneShow();
    }
  } else if (eventType == sdk::SponsorService::OkPressed && placement == "EmailEnterScreen") {
    // The address the player typed stays with the sponsor service.
    analytics->MonetizrBrandCouponEmail();
  }
}
