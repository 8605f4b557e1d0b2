#pragma once
// The ad policy, as the player state and the save manager reach it. Least behaviour for now: no
// advertisement is ever on screen, the cat-offer income bonus is its built-in 20 percent, and the
// double income comes from the purchase or a running boost. The ad policy's own work completes
// this class in place.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/singleton.h"
#include "shop/shop_popup_item_type.h"

// One configured interstitial trigger point.
struct TriggerISAdsRevamp {
  std::string key;
  bool enable = false;
  int levelActive = 0;
};

class GameAdsManager : public Singleton<GameAdsManager> {
 public:
  // True while a full-screen advertisement is on screen.
  bool isAdShowing = false;
  // The cat offer's income bonus in percent ("GameAdsManager_IncomeSpeedAddOnPercent").
  int IncomeSpeedAddOnPercent = 20;
  // Seconds left of the timed double-income boost.
  float x2Remaining = 0;

  // The double-income product is bought or the timed boost runs.
  bool IsX2() const;

  // ---- What the training room and its rows read (built-in defaults) ----
  // Seconds left of the rewarded auto-tap.
  float autoTapRemaining = 0;
  int levelEnableCat = 2;
  // The pet offer is sold ("config_cat_offer").
  bool enableCatOffer = true;
  // The pet's seconds up and about and asleep ("config_cat_offer").
  float catActivityTimeSecond = 30;
  float catSleepTimeSecond = 20;
  // Least behaviour until banners exist: the requests are counted.
  void HideBanner() { ++hideBannerCalls; }
  void CheckShowBannerAds() { ++checkShowBannerCalls; }
  int hideBannerCalls = 0;
  int checkShowBannerCalls = 0;
  int rewardOfferEconomyAds = 5;
  float intervalOfferEconomyAdsSecond = 30;
  int RWRandomLevelCheckCost = 1;
  int catOfferRewardMaxOfflineEarningMinute = 240;
  int levelUpDefaultMultiplier = 5;
  int offlineEarningDefaultMultiplier = 2;
  int minigameUpDefaultMultiplier = 2;
  int battlePassDefaultMultiplier = 2;
  int triviaDefaultMultiplier = 2;

  bool IsAutoTap() const { return autoTapRemaining > 0; }
  // Least behaviour: no ad network plays ads yet, so a rewarded ad is ready only when one is
  // simulated (tests, the driver): true pays, false is a watch that fails or is cancelled.
  std::optional<bool> simulatedRewardedAd;
  bool IsRewardedReady() const { return simulatedRewardedAd.has_value(); }
  // `finished` after a paid ad, `watchFailed` on every other outcome (no ad, failed, cancelled).
  void ShowRewardedVideo(std::function<void()> finished, std::function<void()> watchFailed);

  // AdMob impressions are left out of the revenue reports ("config_admob_revenue").
  bool admobIgnoreRevenueTracking = false;

  // ---- What start-up calls ----
  bool maxApplovinSupport = true;
  bool bigoSupport = true;
  bool bigoBiddingEnable = false;

  // Least behaviour: applies nothing yet and calls finish.
  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr);
  // Initialises each enabled network. Least behaviour: with no ad SDK, each enabled network reports
  // at once, unless `holdNetworkInit` keeps them silent (a network that never answers).
  void Init();
  // Least behaviour: counts the request.
  void FirstPreLoadAds() { ++firstPreloadCalls; }
  // Least behaviour: no shop cooldown is kept yet.
  int GetAdsCooldownDuration(ShopPopupItemType /*type*/) const { return 0; }
  // remain = cooldown minus the whole seconds since the item's last ad start; true when 0 < remain <= cooldown.
  bool ShouldStartAdsCountDown(DateTime currentTime, ShopPopupItemType type, int cooldown, int& remain) const;

  // ---- Offers the level-up presents (built-in defaults until the ad configuration is read) ----
  bool enableGoldMembershipIAP = true;
  int enableLevelGoldMembershipIAP = 1;
  // Levels, as decimal text, at which the gold-membership notice opens.
  std::vector<std::string> LevelShowGoldMembershipNoticePopups;
  int showSubscriptionBannerNoticeLevel = 7;
  bool enableSubscription = false;
  int enableSubscriptionLevel = 1;
  int enableSubscriptionSession = 1;
  bool enableStarterPack = true;
  int levelActiveStarterPack = 4;
  int starterPackItemRewardID = 33;
  int starterPackOfferMinuteLimit = 2880;
  bool enablePopupAfterSpecificLevel = true;
  int levelShowStarterPackIntro = 4;
  int levelActiveEpicPack = 15;
  int epicPackItemID = 32;
  int levelActiveLegendaryPack = 25;
  int legendaryPackItemID = 38;
  float discountStartTimeInHours = 24;
  float discountDurationInHours = 48;
  // The player's level is at least the gold-membership level.
  bool IsGoldMembershipLevelConditionValid() const;
  // The level or the app-open count reaches the subscription's.
  bool IsSubscriptionLevelConditionValid() const;

  // ---- Interstitials at the room's trigger points ----
  // Placement name of the next full-screen ad (analytics).
  std::string positionFullAds;
  // Interstitials are allowed below level 3.
  bool IsEnableFirstIsAds = false;
  // The configured trigger points; least behaviour: none is configured.
  std::vector<TriggerISAdsRevamp> TriggerIsAdsRevampPoints;
  // The record whose key is the point's name; nullopt when absent.
  std::optional<TriggerISAdsRevamp> CheckingTriggerIsAdsRevampPoints(const std::string& pointName) const;
  // Least behaviour: an interstitial is ready only when one is simulated (tests, the driver).
  std::optional<bool> simulatedInterstitial;
  bool AllowISToShow() const { return simulatedInterstitial.has_value(); }
  // Least behaviour: a simulated interstitial closes at once (`finished` runs) when true, and
  // never reports when false (an ad that never closes).
  void ShowInterstitial(std::function<void()> finished);
  int interstitialsShown = 0;

  bool holdNetworkInit = false;
  bool lastRemoteConfigOnline = false;
  int remoteConfigUpdateCalls = 0;
  int initCalls = 0;
  int firstPreloadCalls = 0;

 protected:
  void Awake() override;
};
