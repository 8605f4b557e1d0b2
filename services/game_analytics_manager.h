#pragma once
// The analytics manager: one operation per analytics event, each built from its arguments and
// the player state and handed to the analytics service (and, for the attribution events, to the
// two attribution services). The catalogue's names, shapes and parameter layouts are tables in
// game_analytics_catalogue.cpp; the operations only pass their own values.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/app_open_ad_manager.h"
#include "ads/source_type_ads.h"
#include "core/currency_positions.h"
#include "core/iap_item.h"
#include "core/leader_board_database.h"
#include "core/singleton.h"
#include "fights/mini_games_item_type.h"
#include "sdk/adjust_service.h"
#include "sdk/analytics_service.h"
#include "sdk/appsflyer_service.h"
#include "sdk/messaging_service.h"
#include "services/analytics_enums.h"
#include "services/i_game_analytics.h"
#include "shop/purchase_failure_reason.h"
#include "shop/shop_tab_type.h"
#include "ui/iap_impression_source.h"
#include "ui/menu_tab_route.h"
#include "ui/show_subscription_banner_state.h"

class GameState;

// The shapes of the catalogue's events: where the default parameters go and which sink sends.
enum class EventShape { DefaultFirst, OwnOnly, DefaultLast, NameOnly, OnePair };

// One catalogue event: its name, its shape and whether it waits for a loaded player state.
struct EventDefinition {
  const char* name;
  EventShape shape;
  bool needsState = false;
};

// The ad information of one paid or shown impression, as the mediation service describes it.
struct AdInfo {
  std::string networkName;
  std::string adUnitIdentifier;
  std::string adFormat;
  double revenue = 0;
};

// The services the manager talks to; a launcher (tests) may hand its own.
struct AnalyticsServices {
  std::shared_ptr<sdk::AnalyticsService> analytics;
  std::shared_ptr<sdk::AppsflyerService> appsflyer;
  std::shared_ptr<sdk::AdjustService> adjust;
  std::shared_ptr<sdk::MessagingService> messaging;
  // The local stand-ins over the writable folder (empty: nothing on disk), for what is not set.
  void FillWithLocal(const std::string& dataDir, const std::string& deviceId);
};

class GameAnalyticsManager : public Singleton<GameAnalyticsManager> {
 public:
  using Parameters = sdk::AnalyticsParameters;

  static constexpr const char* P_FIRST_TIME = "first_time";
  static constexpr const char* P_LEVELUP_TAP_8 = "levelup_tap_8";
  static constexpr const char* P_TRIVIA_TAP_6 = "trivia_tap_6";
  static constexpr const char* P_FULLADS_CLICK = "fullads_click";
  static constexpr const char* P_FULLADS_FINISH = "fullads_finish";
  static constexpr const char* P_VIDEOADS_CLICK = "videoads_click";
  static constexpr const char* P_VIDEOADS_FINISH = "videoads_finish";

  // ---- Settings of the component (keys and tokens are account settings, empty by default) ----
  bool appsflyerEnable = true;
  std::string appsflyerDevKey;
  bool adjustEnable = true;
  std::string appTokenIOS;
  std::string appTokenAndroid;
  sdk::AdjustEnvironment environment = sdk::AdjustEnvironment::Sandbox;
  sdk::AdjustLogLevel logLevel = sdk::AdjustLogLevel::Info;
  std::string token_first_time_android;
  std::string token_levelup_tap_8;
  std::string token_trivia_tap_6;
  std::string token_fullads_finish;
  std::string token_videoads_finish;
  std::string tokenFullAdsClickAndroid;
  std::string tokenVideoAdsClickAndroid;

  // ---- State kept while the game runs ----
  std::vector<std::unique_ptr<IGameAnalytics>> gameAnalytics;
  std::optional<std::string> Watching_RW_Type, Watching_RW_Position;
  SourceTypeAds currentTypeAds = SourceTypeAds::max;
  int SPIN_REWARD_SLOT = -1;

  bool AdjustEnable() const { return adjustEnable; }
  bool AppsflyerEnable() const { return appsflyerEnable; }
  const std::string& TokenFullAdsClickAndroid() const { return tokenFullAdsClickAndroid; }
  const std::string& TokenVideoAdsClickAndroid() const { return tokenVideoAdsClickAndroid; }
  const std::string& Token_fullads_finish() const { return token_fullads_finish; }
  const std::string& Token_videoads_finish() const { return token_videoads_finish; }
  const std::string& Token_first_time_android() const { return token_first_time_android; }

  // ---- Sinks: every one appends "user_device_id" last ----
  void LogEventFirebase(const std::string& name, Parameters parameters);
  void LogEventFirebase(const std::string& name);
  void LogEventFirebase(const std::string& name, const std::string& parameterName, const std::string& parameterValue);

  // ---- Attribution and services ----
  void LogEventAdjust(const std::string& token);
  void LogEventAdjustWithParam(const std::string& token, const std::string& key, const std::string& value);
  void LogEventAppsflyer(const std::string& eventName, const std::map<std::string, std::string>& eventValues = {});
  void SetProperties(const std::string& name, const std::string& value);
  // Registers and starts the services once; later calls do nothing.
  void InitAnalyticsPlugin();
  // Wires the state's user-property updates and pushes the saved properties.
  void InitFirebaseEvent();
  void GameStart(int att, int launchOption);
  void AdRevenuePaid(const AdInfo& adInfo);
  void DailyAdRevenue(double revenue);
  // Fetches the push token: Adjust gets it as its device token, AppsFlyer every received one.
  void FetchPushToken();
  void OnTokenReceived(const std::string& token);
  void didReceivePurchaseRevenueValidationInfo(const std::string& validationInfo);
  // The user id of the analytics service and the crash reporter.
  void SetUserId(const std::string& id);
  void SetCrashlyticsCustomKey(const std::string& key, const std::string& value);
  void CrashlyticsLog(const std::string& line);

  // ---- Ad and sponsored-reward events ----
  // (reward text, position text); stores both. Throws std::invalid_argument outside the tables.
  std::pair<std::string, std::string> GetRWAdRewardInfo(RewardAdType rewardAdType, RewardAdPosition rewardAdPosition);
  void FullAdsRequestEvent(const std::string& networkName, const std::string& position);
  void FullAdsRequestSuccessEvent(const std::string& networkName, const std::string& position);
  void FullAdsRequestFailedEvent(const std::string& networkName, const std::string& position);
  void FullAdsShowCalledEvent(const std::string& position);
  void FullAdsShowReadyEvent(const std::string& position);
  void FullAdsShowNotReadyEvent();
  void FullAdsShowSuccessEvent(const std::string& networkName, const std::string& position, SourceTypeAds sourceTypeAds);
  void RWAdsRequestSuccessEvent(const std::string& networkName, SourceTypeAds sourceTypeAds);
  void VideoAdShowReadyEvent(const std::string& reward, const std::string& position);
  void VideoAdShowEvent(const std::string& networkName, SourceTypeAds sourceTypeAds);
  void VideoAdFinishEvent(const std::string& networkName);
  void VideoAdRewardDeliveredEvent(const std::string& reward, const std::string& position);
  void VideoAdRewardReceivedEvent(const AdInfo& adInfo);
  void VideoAdClickEvent(const AdInfo& adInfo);
  void VideoAdFailedToLoadEvent();
  void VideoAdShowFailedEvent(const AdInfo& adInfo);
  void VideoAdShowNotReadyEvent(const std::string& reward, const std::string& position);
  // Only while a rewarded ad is ready.
  void VideoAdOfferEvent(const std::string& reward, const std::string& position);
  void VideoAdOfferClickEvent(const std::string& reward, const std::string& position);
  void EventBannerShow(SourceTypeAds sourceTypeAds);
  void EventBannerRemoveAdClicked(ScreenTypeOfRemoveAdBottomPlacement currentScreenType);
  void EventAppOpenAdCalled(AppOpenAdPlacement placement);
  void EventAppOpenAdShow(AppOpenAdPlacement placement);
  // `revenueMicros`: the paid value in millionths of its currency.
  void EventAppOpenAdRevenue(std::int64_t revenueMicros);
  void BigoImpression(AdImpressionType adType, const std::string& placementId, double revenue);
  void BigoComparison(AdImpressionType adType, double maxRevenue, double bigoRevenue);
  void LuckySpin2DShow(bool isSpinEnable, MoneyReceivePosition positionReceive);
  void LuckySpin2DReward(bool isSpinEnable, int slotReward, MoneyReceivePosition positionReceive);
  void MonetizrFloatingiconShow();
  void MonetizrStaticscreensShow(const std::string& position);
  void MonetizrEngagementSceneShow();
  void MonetizrBrandCouponSceneShow();
  void MonetizrBrandCouponEmail();
  void MonetizrEngagementSceneRequest();
  void MonetizrEngagementSceneFinish();
  void MonetizrRewardSceneClaim();
  void MonetizrRewardSceneClaimFail();
  void ISAdsBattlePass();
  void RWAutoTapShow();
  void RWInstantMoneyShow();

  // ---- Currency events ----
  void EventCoinReceive(CoinReceivePosition positionReceive, int amountReceive);
  void EventCoinSpend(CoinSpendPosition positionSpend, int amountSpend);
  void EventMoneyReceive(MoneyReceivePosition positionReceive, double amountReceive);
  void EventAdFreeTicketReceive(const std::string& positionReceive, int amountReceive);
  void EventAdFreeTicketSpend(const std::string& positionReceive, int amountSpend);

  // ---- Progress, level-up and tutorial events ----
  void GeneratorTap(const std::string& nameGenerator, int levelGenerator, double cost);
  void LevelUpTap();
  void LevelUpTapTutorial();
  void LevelUpReward(int type);
  void LevelUpRewardAds();
  void LevelUpReady();
  void LevelUpTapSuccess();
  void LevelUpSuccess();
  void EventCutsceneSkip();
  // Reports a first-time step once per player state, then calls finish (also for a step reported before).
  void FTUE_Events(int step, std::function<void()> finish = nullptr);
  static std::string_view FTUEStepDescription(int step);
  void SubmainTap();
  void SubmainMainTabTap(const std::string& id);
  void SubmainItemNodeTap(const std::string& id);
  void SubmainItemTap(int id, int type, double itemPrice);
  void EventEquipmentClick(bool isEquipmentTab);
  void EquipmentNewItemButtonClicked(EquipmentItemReceiveType itemReceiveType, int itemID, const std::string& itemName,
                                     const std::string& rarity);
  void EventEquipmentUnlock(const std::string& positionReceive, int itemID, const std::string& itemName,
                            const std::string& rarity, bool isEquipmentTab);
  void EventEquipmentUpgrade(int itemID, const std::string& itemName, const std::string& itemLevel, const std::string& rarity);
  void EventEquipmentEquip(int itemID, const std::string& itemName, const std::string& rarity, bool isEquipmentTab);
  void EventDailyRewardShow(int dayID);
  void EventDailyRewardClick(int dayID);
  void EventDailyMissionProgression(const std::string& missionID);

  // ---- Shop and purchase events ----
  void ShopNavigation(ShopTabType shopTabType);
  // `openFrom`: where the shop was opened from (MainMenu::PopupOpenFrom: 0 none, 1 tab, 2 diamonds, 3 money).
  void MoneyShopTap(int openFrom);
  void MoneyPackTap(const std::string& product);
  void ShopInfoButtonTap(ShopInfoButtonTapSection section);
  void IAPItemReceive(const std::string& itemName, const std::string& iapItem, int amount);
  void EventIAPButtonShow(const std::string& position, const std::string& offer);
  void EventIAPButtonClick(const std::string& position, const std::string& offer);
  void EventIAPMoneyShopPopupShow();
  void EventIAPRemoveAdPopupShow();
  void EventIAPVipTicketPopupShow();
  void EventIAPNoAdsSubscriptionPopupShow(ShowSubscriptionBannerState subscriptionBannerState);
  void EventIAPIconShow(IconEventList offer);
  void EventIAPIconClick(IconEventList offer);
  void EventIAPImpressionShow(IAPImpressionSource impSource, IAPImpressionPosition impPosition, IAPImpressionItem impItem);
  void EventIAPImpressionClick(IAPImpressionSource impSource, IAPImpressionPosition impPosition, IAPImpressionItem impItem);
  void AdsRemoveTap();
  void AdsRemoveBuy();
  void AdsRemoveClose();
  void VipTicketOpen();
  void VipTicketBuy();
  void VipTicketClose();
  void EventIAPPopupClickBuy(const std::string& product);
  void EventPurchaseCompletedNew(IAPItem iapType, const std::string& transaction, IAPImpressionSource impSource,
                                 IAPImpressionPosition impPosition, bool isFreeTrial);
  void EventPurchaseFailed(const std::string& product, const std::string& transaction, PurchaseFailureReason failReason);
  // The impression item of a product; none for NA.
  IAPImpressionItem ImpressionItemOf(IAPItem item);

  // ---- Fight, minigame and trivia events ----
  void MinigameShow(const std::string& gameName);
  void MinigameTap(const std::string& nameMinigame, float damage, float status);
  void MinigameBooster(const std::string& nameMinigame, const std::string& typeBooster);
  void MinigameWin(const std::string& nameMinigame, int coin, int type);
  void MinigameWinAds(const std::string& nameMinigame, int coin);
  void MinigameLose(const std::string& nameMinigame, int coin, int type);
  void MinigameLoseAds(const std::string& nameMinigame, int coin);
  void MinigameMainMenuTap();
  void MinigamePlayTap(MiniGamesItemType miniGamesType);
  void MinigameCupTap(MiniGamesItemType miniGamesType);
  void MachineShow();
  void MachineTap();
  void MachineClose();
  void MachineResult(float score);
  void MachineClaim(float score, bool isWatchAd);
  void MachineClaimAds(float score);
  void PunchNewRank(int score, const std::string& league);
  void PunchNoNewRank(int score, const std::string& league);
  void PunchNewLeague(int score, const std::string& oldLeague, const std::string& newLeague);
  void HammerNewRank(int score, const std::string& league);
  void HammerNoNewRank(int score, const std::string& league);
  void HammerNewLeague(int score, const std::string& oldLeague, const std::string& newLeague);
  void MinigameLeaderBoardShow(LeaderBoardTitleIndex leaderBoardTitleIndex, const std::string& currentLeague, int score,
                               bool isAutoShow, bool isNewRank, bool isNewLeague);
  void BattlePassBossFight(int bossID);
  void BattlePassBossEntrance();
  void TriviaTap();
  void TriviaClose();
  void TriviaClaim(int type);
  void TriviaClaimAds();
  void TriviaAnswer(const std::string& id, bool type);
  void TriviaCorrect(const std::string& id);
  void TriviaIncorrect(const std::string& id);

  // ---- Screen, popup, feedback and service events ----
  void MainScreenNavigation(MenuTabRoute tabRoute);
  void EventPopupShow(const std::string& popupName);
  void EventPopupClick(const std::string& popupName, const std::string& clickPosition);
  void EventIconShow(const std::string& iconName);
  void EventIconClick(const std::string& iconName, MenuTabRoute route = MenuTabRoute::Home);
  void EventMainProfileTap();
  void CharacterTap();
  void RatingShow(const std::string& previousFunction);
  void RatingClose();
  void Rating5Star();
  void RatingNo5Star();
  void FeedbackShow();
  void FeedbackClose();
  void FeedbackSend();
  void FeedbackContentShort(const std::string& content);
  void EventSurveyShow();
  void EventSurveyClick(const std::string& option);
  void EventSurveyAnswer(const std::string& result);
  void RWOfflineShow();
  void RWOfflineClaim(double result, int type);
  void VitalManageActive(const std::string& deviceModel);
  void VitalManageTurnOffAds(const std::string& deviceModel);
  void EventStartDownloadDLC();
  void EventEndDownloadDLC(double timeLatency);
  void EventStartExtractDLC();
  void EventEndExtractDLC(double timeLatency);

  // ---- What the sinks have received in this run (the driver's `events`, tests) ----
  struct SentEvent {
    std::string service;  // "firebase", "property", "adjust", "appsflyer", "crashlytics"
    std::string name;
    Parameters parameters;
    // The parameter's value as text ("" when absent); the first of a repeated name.
    std::string Text(const std::string& parameterName) const;
    bool Has(const std::string& parameterName) const;
    // `name {"a":1,...}` as the driver prints it.
    std::string Line() const;
  };
  static constexpr std::size_t kJournalSize = 4096;
  const std::deque<SentEvent>& SentEvents() const { return journal_; }
  int CountOf(const std::string& name, const std::string& service = "firebase") const;
  const SentEvent* Last(const std::string& name, const std::string& service = "firebase") const;

  // Writes what the services buffer (also done at pause and quit).
  void Flush();
  const AnalyticsServices& services() const { return services_; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  // The catalogue's one path: own parameters placed by the shape, then the sink.
  void Emit(const EventDefinition& event, Parameters own = {});
  // An ad event whose own parameters begin with its raised counter.
  int RaiseCounter(int index);
  void SendCountedAdEvent(const EventDefinition& event, int counter, const std::string& network,
                          const std::string* reward, const std::string& position, const SourceTypeAds* source);
  [[gnu::noinline]] void TickServices(sdk::ServiceFrameClock clock);
  void AppendDefaults(Parameters& parameters) const;
  void Journal(const char* service, const std::string& name, Parameters parameters);
  void SendAttribution(const char* appsflyerName, const std::string& adjustToken, bool checkToken);
  std::string DiscountValue(IAPItem item) const;
  // "punch" or "hammer" for the machine the minigame scene runs, nothing otherwise.
  const char* MachinePrefix() const;
  void EmitMachine(const char* what, Parameters own);
  static GameState* State();

  AnalyticsServices services_;
  // What the services' last ticks told: the earliest next work, and the appends seen then.
  std::int64_t nextTickAt_ = 0;
  std::uint64_t appendsSeen_ = 0;
  bool tickEveryFrame_ = true;
  std::deque<SentEvent> journal_;
  bool pluginInitialised_ = false;
  // Every user property set so far, last value each, for services registered later.
  std::vector<std::pair<std::string, std::string>> properties_;
  engine::ListenerId propertiesListener_ = 0;
  GameState* wiredState_ = nullptr;
  engine::ListenerId tokenListener_ = 0;
  std::vector<std::pair<IAPItem, IAPImpressionItem>> _impressionItemMap;
};
