#pragma once
// The ad policy: which advertisement may load or show, when and through which network. It owns
// the two network adapters, the interstitial pauses and trigger points, the one-at-a-time load
// queue, the main-screen rewarded offers and the tuning values of the ad-related offers. Its
// sources split by concern: game_ads_manager.cpp (state, gate, frame), _config (remote keys),
// _rewarded, _interstitial, _networks (readiness, queue, banner, network choice).
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/i_game_ads.h"
#include "core/date_time.h"
#include "core/singleton.h"
#include "room/trigger_is_revamp_point.h"
#include "shop/shop_popup_item_type.h"

namespace sdk {
class MediationAdsService;
class BiddingAdsService;
}  // namespace sdk

enum class OFFER_TYPE;

// One configured interstitial trigger point.
struct TriggerISAdsRevamp {
  std::string key;
  bool enable = false;
  int levelActive = 0;
};

// One entry of the load queue.
struct LoadCachedAdProcess {
  AdsType adsType = AdsType::noneTypeAd;
  bool IsProcessing = false;
  double startedAt = 0;  // unscaled seconds when its load started
};

class GameAdsManager : public Singleton<GameAdsManager> {
 public:
  // ---- Scene settings (deployment values) ----
  bool maxApplovinSupport = true;
  std::string maxSDKKey = "local-mediation-key";
  std::string maxAndroidBannerUnitId = "local-banner", maxAndroidInterstitialUnitId = "local-interstitial",
              maxAndroidRewardedUnitId = "local-rewarded";
  std::string maxIosBannerUnitId = "local-banner", maxIosInterstitialUnitId = "local-interstitial",
              maxIosRewardedUnitId = "local-rewarded";
  bool bigoSupport = true;
  std::string bigoAppKey_Android = "local-bidding-app", bigoAppKey_Ios = "local-bidding-app";
  std::string bigoAndroidBannerUnitId = "bidding-banner", bigoAndroidInterstitialUnitId = "bidding-interstitial",
              bigoAndroidRewardedUnitId = "bidding-rewarded";
  std::string bigoIosBannerUnitId = "bidding-banner", bigoIosInterstitialUnitId = "bidding-interstitial",
              bigoIosRewardedUnitId = "bidding-rewarded";
  // Bound on a full-screen ad that never reports: its showing state ends, the sound comes back
  // and nothing is paid.
  float adShowingBoundSeconds = 20;
  // Bound on a queued load that never reports its end.
  float loadTimeoutSeconds = 30;
  // The networks the adapters talk to; none: the local stand-ins (set before the component starts).
  std::shared_ptr<sdk::MediationAdsService> mediationService;
  std::shared_ptr<sdk::BiddingAdsService> biddingService;

  // ---- Policy state ----
  float _ISCountdown_new = 30, _ISRWCountdown_new = 30, _ISIdleCountdown_new = 60;
  float ISRemaining_New = 30, ISRWRemaining_New = 30, ISIdleRemaining_new = 60;
  int ISBattlePassCount_New = 3;
  int ISBattlePassCounter_New = 0;
  std::vector<TriggerISAdsRevamp> TriggerIsAdsRevampPoints;
  bool IsEnableFirstIsAds = false;
  // Placement name of the interstitial being shown (analytics).
  std::string positionFullAds;
  // True while a full-screen advertisement is on screen.
  bool isAdShowing = false;
  bool NoAdsFS = true;
  int AMOUNT_TICKET_NEED_TO_SKIP_RW = 1;
  int numberOfAdsShowed = 0;
  bool IsCanShowIntroPopup = true;
  std::vector<std::string> exceptionListPopupToCheckingOpen{"Submain"};

  // ---- Network switches ("config_bigo_bidding") ----
  bool bigoBiddingEnable = false, bigoBiddingBannerEnable = false, bigoBiddingInterstitialEnable = false,
       bigoBiddingRewardedVideoEnable = false;
  bool admobIgnoreRevenueTracking = false;

  // ---- "config_ads" ----
  int _RWRandomOfferFactor = 90;
  float RWRandomShowIntervalCountDown = 10;
  int _RWX2OfferTimer = 120, _RWAutoTapOfferTimer = 120;
  float RWAutoTapShowCountDown = 30, RWAutoTapCountDown = 30, RWAutoTapDelta = 10;
  int RWAutoTapTarget = 3;
  bool EnableAutoTapIncremental = true;
  float AutoTapIncrementalMaxSecond = 3600;
  bool IsActiveOfferEconomyAds = true;
  int LevelOfferEconomyAds = 5;
  int rewardOfferEconomyAds = 5;
  float intervalOfferEconomyAdsSecond = 30;
  float ShowIntervalOfferEconomyAdsSecond = 20;
  bool IsEnableOfferRemoveAdProductBottomBanner = false;
  // Money at which the room's out-of-money check offers instant money: this many times the income
  // ("randomLevelCheckCost" of "config_ads" is read by nothing, so the value is ours).
  int RWRandomLevelCheckCost = 1;

  // ---- Offers and rewards ("config_ads_remove" ... "config_cat_ads") ----
  int removeAdCoinsReward = 500, removeAdInstantMoneyMinute = 15, removeAdAdSkipTicket = 20;
  bool enableSubscription = false;
  int enableSubscriptionLevel = 1, enableSubscriptionSession = 1, showSubscriptionBannerNoticeLevel = 7;
  bool useNewAdsIntroPopupDisplayLogic = false;
  int numberOfAdsWatchRequireToShow = 4;
  bool isSecondPlayShow = true;
  int subscriptionCoinsReward = 500, subscriptionInstantMoneyMinute = 15, subscriptionAdSkipTicket = 20;
  bool enableFreeTrialSubscription = true;
  int freeTrialPeriod_Android = 3, freeTrialPeriod_iOS = 1;
  std::string freeTrialDescription = "Start [0]-day FREE trial then [1]";
  std::string mainButtonDescription = "[0]-day free trial, then";
  std::string policyDescription;
  bool enableGoldMembershipIAP = true;
  int enableLevelGoldMembershipIAP = 1;
  std::string levelShowGoldMembershipNoticePopups = "6, 9, 12, 15, 18, 21, 24, 27, 30";
  // Levels, as decimal text, at which the gold-membership notice opens.
  std::vector<std::string> LevelShowGoldMembershipNoticePopups;
  int instantCoinReward = 1000, instantMoneyRewardMinute = 480, dailyCoinReward = 500, dailyMoneyRewardMinute = 120;
  int adRemovalReplaceCoin = 1500, catOfferReplaceCoin = 4000, doubleIncomeReplaceCoin = 1000;
  std::string goldMembershipPolicy;
  bool enableStarterPack = true;
  int levelActiveStarterPack = 4;
  bool enableMainScreenIcon = true, enablePopupAfterOfflineEarning = true, enablePopupAfterSpecificLevel = true;
  int levelShowStarterPackIntro = 4, starterPackOfferMinuteLimit = 2880, starterPackCoinReward = 500,
      starterPackInstantMoneyMinute = 10, starterPackItemRewardID = 33, starterPackPriority = 1;
  bool enableEpicPack = true;
  int mapActiveEpicPack = 2, levelActiveEpicPack = 15, epicPackItemID = 32, epicPackCoinReward = 500,
      epicPackInstantMoneyMinute = 10;
  bool enableLegendaryPack = true;
  int mapActiveLegendaryPack = 3, levelActiveLegendaryPack = 25, legendaryPackItemID = 38,
      legendaryPackCoinReward = 500, legendaryPackInstantMoneyMinute = 10;
  bool enableProgressionPackDiscount = true;
  float discountStartTimeInHours = 24, discountDurationInHours = 36;
  bool activeAdFreeTicket = true;
  int levelUpDefaultMultiplier = 5, offlineEarningDefaultMultiplier = 2, minigameUpDefaultMultiplier = 2,
      battlePassDefaultMultiplier = 2, triviaDefaultMultiplier = 2;
  bool enableCatOffer = true;
  int levelEnableCat = 2;
  int catOfferRewardMaxOfflineEarningMinute = 240, catOfferRewardCoin = 200;
  // The cat offer's income bonus in percent ("GameAdsManager_IncomeSpeedAddOnPercent").
  int IncomeSpeedAddOnPercent = 20;
  float catActivityTimeSecond = 30, catSleepTimeSecond = 20;
  bool enableCatRWAds = true;
  int levelEnableCatRWAds = 2, intervalShowTimeCatRWAdsIcon = 10, durationTimeToShowCatRWAdsIcon = 30,
      catRWAdsLimitQuantityReceivePerDay = 2, catRWAdsTrialCatOfferSecond = 300;

  // ---- Main-screen rewarded offers (memory only) ----
  float x2Remaining = 0, X2 = 0;
  float autoTapRemaining = 0, AutoTap = 0;

  // ---- Lifecycle and configuration ----
  // Initialises every created adapter (MAX when present, Bigo when usable).
  void Init();
  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr);
  // Queues the first loads (interstitial after 0 s, rewarded after 1 s) unless ads are off for the device.
  void FirstPreLoadAds();
  void AttempingShowAd();
  void AttempingCloseAd();
  void AdOpened() {}
  // Re-arms the pause after an interstitial and the idle counter.
  void AdClosed();
  void ShowMediationDebugger();
  // Ads are allowed: not off for the device, no consent request running.
  bool AdGateOpen() const;
  // An ad-removing product is owned.
  static bool OwnsAdRemoval();
  IGameAds* Max() const { return _maxApplovin.get(); }
  IGameAds* Bigo() const { return _bigo.get(); }
  bool MaxPresent() const { return maxApplovinSupport && _maxApplovin; }
  // Bigo may serve this format (any format for noneTypeAd).
  bool BigoUsable(AdsType format) const;

  // ---- Offer and reward values ----
  struct IAPReward {
    int diamonds = 0;
    double money = 0;
    int tickets = 0;
  };
  IAPReward FetchRemoveAdIAPReward() const;
  // The reward and the offline-earning cap (seconds) of an ad-removing product.
  std::pair<IAPReward, float> FetchSubscriptionIAPReward() const;
  struct GoldReward {
    int instantDiamonds = 0;
    double instantMoney = 0;
    int dailyDiamonds = 0;
    double dailyMoney = 0;
  };
  GoldReward FetchGoldMemberShipIAPReward() const;
  std::pair<int, int> FetchGoldMemberShipIAPTimeMoneyReward() const;
  double FetchStarterPackInstantMoneyReward() const;
  double FetchEpicPackInstantMoneyReward() const;
  double FetchLegendaryPackInstantMoneyReward() const;
  bool IsSubscriptionLevelConditionValid() const;
  bool IsGoldMembershipLevelConditionValid() const;
  void ResetAdsWatchedCounter() { numberOfAdsShowed = 0; }
  static std::vector<std::string> SplitNoticeLevels(const std::string& text);

  // ---- Rewarded ads ----
  void ShowRewardedVideo(std::function<void()> finished, std::function<void()> watchFailed);
  void ShowRewardedVideo(const std::string& type, double amount, std::function<void()> finished,
                         std::function<void()> watchFailed);
  void ShowRewardedVideo(const std::string& type, double amount);
  void RewardedVideoAdRewarded(const std::string& type, double amount);
  void OfferClaimed(OFFER_TYPE type, double amount);
  bool IsX2() const;
  void X2Reduce(float seconds) { x2Remaining -= seconds; }
  double X2OfferAmount() const { return _RWX2OfferTimer; }
  bool IsAutoTap() const { return autoTapRemaining > 0; }
  void AutoTapReduce(float seconds) { autoTapRemaining -= seconds; }
  double AutoTapOfferAmount() const { return _RWAutoTapOfferTimer; }
  bool RWAutoTapShouldActive() const { return IsRewardedReady() && autoTapRemaining <= 0; }
  double RandomOfferAmount() const;
  // The same from an income per second already worked out.
  double RandomOfferAmount(double income) const { return income * _RWRandomOfferFactor; }
  bool RWRandomShouldActive() const { return _RWRandomShown && _RWRandomShowIntervalRemaining < 0; }
  float RWRandomShouldActivePercent() const;
  bool RWRandomShow() const { return _RWRandomShown; }
  void SetRWRandomShow(bool show);
  void ResetRandomCountDown() { _RWRandomShowIntervalRemaining = RWRandomShowIntervalCountDown; }
  float RWRandomShowIntervalRemaining() const { return _RWRandomShowIntervalRemaining; }
  // The shop's two rewarded buttons.
  static DateTime GetLastStartAdsTime(ShopPopupItemType type);
  static int GetAdsCooldownDuration(ShopPopupItemType type);
  static bool ShouldStartAdsCountDown(DateTime now, ShopPopupItemType type, int cooldown, int& remaining);
  static void SetAdsReadyFlag(ShopPopupItemType type, bool ready);
  static void SaveStartAdsTime(ShopPopupItemType type);

  // ---- Interstitials ----
  // The configured record of a point; with an empty list the cached trigger list is read again first.
  std::optional<TriggerISAdsRevamp> CheckingTriggerIsAdsRevampPoints(const std::string& pointName);
  std::optional<TriggerISAdsRevamp> CheckTriggerISAds(const std::string& pointName) const;
  bool AllowISToShow() const;
  void ShowInterstitial(std::function<void()> finished);
  // A won battle-pass fight; a claimed battle-pass reward fires the interstitial at the count.
  void AddBattlePassWin() { ++ISBattlePassCounter_New; }
  void OnBattlePassRewardClaimed();

  // ---- Banner ----
  bool IsCanShowBannerAds() const;
  void CheckShowBannerAds();
  void ShowBanner();
  void HideBanner();
  // The policy last asked for a visible banner (the networks hand over only then).
  bool BannerWanted() const { return bannerWanted_; }
  // A banner is on screen through the footer's space.
  bool BannerFooterOpen() const { return bannerFooterOpen_; }

  // ---- Readiness, loads and the queue ----
  bool IsInterstitialReady() const;
  bool IsRewardedReady() const;
  void LoadInterstitial();
  void LoadRewardedVideo();
  void AddQueueLoadCachedAds(double delay, AdsType type);
  void LoadCachedFromQueue();
  // The adapter reports that the load of this format ended.
  void FinishProcessLoadCachedAds(AdsType type);
  const std::deque<LoadCachedAdProcess>& cachedAdsQueue() const { return cachedAdsQueue_; }
  const std::optional<LoadCachedAdProcess>& currentLoadCachedAdProcess() const { return currentLoadCachedAdProcess_; }
  // The network that would show the format now: "max", "bigo" or "none".
  std::string ChooseNetworkName(AdsType format);

  // Driver and tests: one line per format and the counters.
  std::string DescribeState() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  IGameAds* ChooseNetwork(AdsType format);
  AdsPolicyCallbacks Callbacks();
  // The request family's common steps: the pause, the gate, a free reward or the hand-over.
  void RequestRewarded(const std::function<void()>& grantFree, const std::function<void(IGameAds&)>& handOver);
  void CreateBigoIfNeeded();
  void ApplyOnlineConfig();
  void ApplyCachedValues(bool isOnline);
  void ReadTriggerPoints(const std::string& documentText);
  void UpdateRandomCountdown(float dt);
  void UpdateIdleAds(float dt);
  void UpdateShowingBound();
  void TryLateInit();
  void FireTrigger(TriggerISRevampPoint point);

  std::unique_ptr<IGameAds> _maxApplovin, _bigo;
  std::string bigoBuiltFrom_;
  bool _RWRandomShown = true;
  float _RWRandomShowIntervalRemaining = -1;
  float _intervalCheckQueueLoadAds = 1;
  std::deque<LoadCachedAdProcess> cachedAdsQueue_;
  std::optional<LoadCachedAdProcess> currentLoadCachedAdProcess_;
  bool initDone_ = false;
  double showingSince_ = 0;
  bool bannerWanted_ = false, bannerFooterOpen_ = false;
};
