#pragma once
// The main screen: the tab bar's routing between Home and the four full-screen tab popups, the
// room's camera and the screen's layers under them (main_menu_routing.cpp), and the economy
// ad-offer timer the upgrade rows ask (main_menu.cpp), the rewarded offers (main_menu_offers.cpp),
// the tab dots (main_menu_dots.cpp) and the pet offer (main_menu_pet_offer.cpp).
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/event.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "core/cached_text.h"
#include "core/shown_gate.h"
#include "core/date_time.h"
#include "core/iap_item.h"
#include "ui/menu.h"
#include "ui/menu_tab_route.h"

class CheckFreeAdsUI;
class ComboIconBehavior;
class GameAdsManager;
class GameState;
class MenuTabBtnUiHandler;
class TopAndFooterView;
namespace engine {
class Button;
class Image;
}  // namespace engine

// What the pet button offers now.
enum class CatIconStatus { OfferIAP = 0, OfferAds = 1, TrialOfferAds = 2 };

class MainMenu : public Menu {
 public:
  enum class PopupOpenFrom { None = 0, TabMenu = 1, CoinButton = 2, MoneyButton = 3 };

  static constexpr int BATTLE_PASS_OPEN_TIME_REQUIRE_FOR_VIP_POPUP = 2;
  static constexpr int TIME_VIP_POPUP_ALLOW_TO_SHOW_PER_SESSION = 1;
  static constexpr float DELAY_TIME_RE_CHECKING_STATUS = 1;
  static constexpr float DELAY_TIME_CHECKING_BATTLE_PASS_NOTIFICATION = 3;

  // ---- Tab routing (main_menu_routing.cpp) ----
  // Set with the scene.
  std::vector<engine::Ref<MenuTabBtnUiHandler>> tabMenuButtons;
  engine::Ref<::TopAndFooterView> topAndFooterView;
  std::vector<engine::Ref<engine::CanvasGroup>> canvasGroups;
  // The room's camera; the main camera of the scene when not set.
  engine::Ref<engine::Camera> mainCamera;

  MenuTabRoute previousOpenRoute = MenuTabRoute::None;
  MenuTabRoute CurrentOpenRoute() const { return currentOpenRoute; }
  MenuTabBtnUiHandler* CurrentSelectedTabMenuBtn() const { return currentSelectedTabMenuBtn.Get(); }
  MenuTabBtnUiHandler* HomeTabMenuBtn() const { return homeTabMenuBtn.Get(); }
  bool LoadingStartGameDone() const { return loadingStartGameDone_; }

  // Start hook: subscriptions, the shop locks, then the Home tab is selected once it is visible.
  void LoadingStartGame();
  // The one routing step (new route, same route from the tab bar, return from a scene, top-bar button).
  void OpenTabMenu(MenuTabBtnUiHandler* btn, MenuTabRoute targetRoute, PopupOpenFrom openFrom,
                   std::function<void()> addAct, bool isReturnFromScene);
  void OnTabMenuBtnClicked(MenuTabBtnUiHandler* btn, MenuTabRoute route);
  void OnTabMenuPopupClosed();
  // The top bar's money and diamond buttons.
  void OpenShop(PopupOpenFrom route);
  MenuTabBtnUiHandler* GetTabMenuBtn(MenuTabRoute targetRoute) const;
  void HideCurrentOpenPopup() { HidePopupFromRoute(currentOpenRoute); }
  static bool IsHomeRouteSelected(MenuTabRoute route) { return route == MenuTabRoute::Home || route == MenuTabRoute::None; }
  void ShowPopupFromRoute(MenuTabRoute route, PopupOpenFrom openFrom);
  void HidePopupFromRoute(MenuTabRoute route);
  void ShowMainCamAndMainCanvasGroup(MenuTabRoute route);
  void HideMainCamAndMainCanvasGroup(MenuTabRoute route);
  void EnableOnBackFromPunchHammer();
  void CheckLockShopIfNoIAPAvailable();
  void CheckLockShopIfNoInternet();
  // The Tournament tab: the battle pass, or first the VIP ticket offer.
  void BattleClicked();
  int CheckBattlePassOpenedTime();
  void CheckOfflineEarningRewardRoutine();

  // ---- The tab dots (main_menu_dots.cpp) ----
  static constexpr float SHOP_NOTI_REFRESH_INTERVAL = 1;
  // One check of the Shop dot (the shop asks after each coin-pack ad).
  void ShopNotificationCheck();
  // Restarts the Home dot's loop (a full level bar).
  void TriggerLevelUpNotification();
  void CheckNotificationBattlePass();
  // The fuller Tournament rule (a beatable boss or unclaimed VIP rewards); the screen does not run it.
  void CheckDotBattlePass();
  void CheckEquipmentNotification();

  // ---- The rewarded offer buttons (main_menu_offers.cpp) ----
  // Set with the scene; any may be missing. The classic auto-tap offer:
  engine::Ref<engine::GameObject> _autoTapOfferContainer, _autoTapOfferContent, _autoTapCountdown;
  engine::Ref<engine::Text> _autoTapRemaining;
  // The incremental one:
  engine::Ref<engine::GameObject> _autoTapOfferContainerV2, _autoTapOfferContentV2, _autoTapOfferContentOfflineV2,
      _autoTapOfferNoAdsV2, _autoTapCountdownV2, _autoTapAdsIconV2;
  engine::Ref<engine::Text> _autoTapRemainingV2;
  engine::Ref<engine::GameObject> _x2OfferContainer, _x2OfferContent, _x2OfferOffline, _x2OfferNoAds, _x2Progress,
      _x2AdsIcon;
  engine::Ref<engine::Text> _x2OfferRemaining;
  engine::Ref<engine::GameObject> _randomOfferContainer, _randomOfferContent, _randomOfferContentOffline,
      _randomOfferNoAds, _randomOfferAdsIcon, _randomOfferAdsUnableValue, randomOfferFreeBtn;
  engine::Ref<engine::Text> _randomOfferTxt, randomOfferFreeTxt;
  engine::Ref<engine::Slider> _randomOfferProgress;
  // The amount last shown on the random offer: the amount its button pays.
  double randomOfferAmount = 0;
  int _autoTapCount = 0;
  // Time left of the current tap window.
  float _autoTapDelta = 10;
  // An auto-tap ran online: the classic offer may come back when it ends.
  bool isCanReActiveAutoTapButton = false;

  void AutoTapOfferClicked();
  void X2OfferClicked();
  void RandomOfferClicked();
  void RandomOfferFreeClicked();
  void IncreaseTapCount() { ++_autoTapCount; }
  // Evaluates the auto-tap offer; `isSkipActiveCheck` offers it whatever the connection, `isAutoHide`
  // hides the classic offer after a while.
  void ActiveAutoTapButton(bool isSkipActiveCheck, bool isAutoHide);
  // The tutorial offers auto-tap.
  void ManualActiveAutoTap();
  void CallActiveAutoTapAfterLevelUp();
  void CallRoutineDisableAutoTap();
  void CallRoutineEnableAutoTap(float delay);
  void ActiveFreeSponsorMoney(bool isActive);
  void TurnOffX2OfferIconPromotion();
  // The ad icons of the offers follow whether their reward is free now.
  void CheckFreeOfOffers();
  bool IsRandomSponsorShouldActive() const;

  // ---- The store's offer icons (main_menu_purchase_offers.cpp) ----
  // Set with the scene; any may be missing.
  engine::Ref<engine::GameObject> noAds, noAdsSub, goldMembershipSub;
  engine::Ref<engine::GameObject> _starterPackContainer, _progressionComboPackContainer;
  engine::Ref<engine::Text> _starterPackRemaining, _progressionComboPackRemaining;
  engine::Ref<ComboIconBehavior> _exclusiveComboIconBehavior, _subComboIconBehavior;
  float starterPackCheckingCounter = 0;
  float progressionCheckingCounter = 0;
  // Popups that do not hold back the no-ads intro popup.
  std::vector<std::string> exceptionPopupList{"AdsRemoveSubscriptionNotice(Clone)", "AdsRemoveNotice(Clone)"};

  void NoAdsClicked();
  void NoAdsSubscriptionClicked();
  void GoldMembershipSubClicked();
  void OnStarterPackClicked();
  void OnProgressionComboPackClicked();
  void DisplayNoAdsBtn(bool isShow);
  void DisplayNoAdsSubscriptionBtn(bool isShow);
  void DisplayGoldMembershipSubBtn(bool isShow);
  void UpdateSubscriptionPackSlider();
  // The training room's after-level-up check: the pack's popup, then finish; nothing otherwise.
  void ShowProgressionPackIntro(IAPItem iapItem, std::function<void()> finish);
  static bool IsStarterPackAvailable();
  static bool IsEpicPackAvailable();
  static bool IsLegendaryPackAvailable();
  // The epic rule for the epic packs (and their sale), the legendary one for the legendary packs;
  // false for any other product.
  static bool IsProgressionPackAvailable(IAPItem item);
  static bool IsProgressionPackSale();
  static TimeSpan GetTimeRemainingProgressionPackSale();
  // "hh:mm:ss" of the time left (whole hours, so 30 hours read 30); unchanged once it has run out.
  static void UpdateTimeCountdownProgressionPacksSale(engine::Text* text);
  static void UpdateTimeCountdownStarterPack(engine::Text* text);
  // ---- Daily cells, fly targets and debug overlays (main_menu_daily.cpp) ----
  static constexpr const char* DAILY_MISSION_MINIMIZED_CLIP = "DailyMissionMinimized";
  static constexpr const char* DAILY_MISSION_MAXIMIZED_CLIP = "DailyMissionMaximized";
  static constexpr const char* DAILY_MISSION_COMPLETED_IDLE_CLIP = "DailyMissionCompleteScale";
  // Set with the scene; any may be missing.
  engine::Ref<engine::GameObject> _dailyRewardContainer, _dailyRewardNotiDot;
  engine::Ref<engine::RectTransform> dailyMissionRect;
  engine::Ref<engine::Button> dailyMissionBtn;
  engine::Ref<engine::Image> dailyMissionImg;
  engine::Ref<engine::Animation> dailyMissionAnim;
  engine::Vec2 dailyMissionNormalSize{1, 1};
  engine::Color dailyMissionNormalColor = engine::Color::White();
  engine::Color dailyMissionCompletedColor{0.4f, 1, 0.4f, 1};
  engine::Ref<engine::Text> dailyMissionTitle, dailyMissionContent, dailyMissionMinimizedTitle,
      dailyMissionMinimizedContent, dailyMissionRewardDiamond;
  engine::Ref<engine::GameObject> cellArrow;
  engine::Vec3 cellArrowLeftDir{-1, 1, 1}, cellArrowRightDir{1, 1, 1};
  float timeToShowFullDailyMission = 5;
  engine::Ref<engine::GameObject> subMainExpAvatar, shopAvatar, equipmentAvatar, shopContainer, equipmentContainer;
  engine::Ref<engine::GameObject> debugMCPointsPanel, screenGridDebug;
  engine::Ref<engine::Text> debugMCPointsText;
  bool isActiveDebugMCStats = false;

  // The calendar icon shows or hides 0.1 s later; its dot follows the calendar's unclaimed days.
  void CheckShowDailyReward(bool isActive);
  void CheckShowNotiDailyReward();
  void OnDailyRewardClicked();
  // Shows or hides the mission cell; the titles and the reward are applied only with `isInit`,
  // and `autoHide` folds the cell without locking its button.
  void ActiveDailyMission(bool isActive, bool isInit, const std::string& dailyMissionFullTitle,
                          const std::string& dailyMissionFullContent, const std::string& dailyMissionMinimizedTitle,
                          const std::string& dailyMissionMinimizedContent, const std::string& dailyMissionReward,
                          bool autoHide);
  void UpdateDailyMissionCompletedState();
  void MinimizedDailyMissionCell(bool isResetButtonStatus);
  void PlayDailyMissionCellAnim(const std::string& clipName, std::function<void()> finish);
  // The cell's button: unfold, fold, or claim a completed mission.
  void DailyMissionClicked();
  // Restarts the wait that reports the mission cell as shown.
  void StartDailyMissionIconShow();
  engine::RectTransform* SubMainExpTransform() const;
  engine::RectTransform* ShopTransform() const;
  engine::RectTransform* EquipmentTransform() const;
  engine::RectTransform* DailyMissionRewardTransform() const;
  engine::GameObject* ShopContainer() const { return shopContainer.Get(); }
  engine::GameObject* EquipmentContainer() const { return equipmentContainer.Get(); }
  void ActiveDebugMCStatsPanel();
  void ActiveDebugScreenGrid();
  // The statistics panel's text.
  std::string DebugMCStatsText() const;

  static MainMenu* Instance() { return s_instance; }

  MenuTabRoute currentOpenRoute = MenuTabRoute::Home;
  // A full tab screen is open (Shop, Equipment, Tournament or MiniGames).
  bool IsOpenFullTabMenuPopup() const {
    return currentOpenRoute != MenuTabRoute::Home && currentOpenRoute != MenuTabRoute::None;
  }

  // The sponsored teaser's place, on screen from the start hook (campaigns are configured then).
  engine::Ref<engine::GameObject> sponsorTeaserPlace;

  // ---- The pet offer (main_menu_pet_offer.cpp) ----
  // Set with the scene; any may be missing.
  engine::Ref<engine::GameObject> catOfferRWContainer, catOfferRWIcon, offerCountdownTimeGO;
  engine::Ref<engine::Button> catOfferRWBtn;
  engine::Ref<engine::Image> catOfferIcon;
  std::string catOfferIconOfferIAP = "cat_offer_iap", catOfferIconOfferAds = "cat_offer_ads",
              catOfferIconTrialAds = "cat_offer_trial";
  engine::Ref<engine::Text> offerEffectedTimeTxt;
  engine::Ref<engine::Slider> catOfferRWCountdownSlider;
  engine::Ref<::CheckFreeAdsUI> catOfferCheckFreeAdsUI;

  float catRWCountDurationTime = 0;
  float catRWCountIntervalTime = 0;
  float catRWTrialTimeCountdown = 0;
  // The pet's trial runs (the income and the pet read it).
  bool isUsingCatOfferTrial = false;
  bool IsUsingCatOfferTrial() const { return isUsingCatOfferTrial; }
  bool isShowingCatOfferPopup = false;
  bool IsShowingCatOfferPopup() const { return isShowingCatOfferPopup; }
  CatIconStatus catIconStatus = CatIconStatus::OfferIAP;

  void CatRWAdsClicked();
  bool IsCanShowCatRWOffer() const;
  void ActiveCatOfferRWAdsButton(bool isActive, bool isCanFireCatShowEvent);
  // Whole seconds left of the pet's trial.
  int GetCatOfferTrialTimeRemain() const;
  void RemoveCatRW();
  void ActiveCatOfferContainer(bool isEnable);
  bool IsCatRWOfferAvailable() const;
  // Online, a rewarded ad ready and trials left today.
  static bool IsCatOfferAdsAvailable();

  // ---- The economy ad-offer timer ----
  float CountTimeOfferEconomyAds = 10;
  bool IsCanCountTimeOffer = false;
  // Whether a generator row may offer its rewarded ad.
  bool CheckCanOfferAdsStatus(double cost, double money, int levelDifference, bool hasOfferingAds) const;
  void CheckCountdownShowIntervalEconomyAdsNoClick();
  void SetOfferAdsRW();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  // The statistics overlay, after every update of the frame.
  void LateUpdate() override;

 private:
  void StartOffers();
  // The parts of one update, with the connection, the ad manager and the state read once for it.
  void UpdateOffers(float dt, bool online);
  void UpdateAutoTapUI(float dt, bool online, GameAdsManager& ads, const GameState& s);
  void UpdateX2UI(float dt, bool online, GameAdsManager& ads, const GameState& s);
  void UpdateRWRandom(bool online, GameAdsManager& ads, const GameState& s);
  // The income the offers of one update ask for, worked out once: between its uses only the
  // double-income countdown moves, and the answer is worked out again after it ended.
  double OffersIncome(const GameState& s);
  bool offersIncomeKnown_ = false;
  double offersIncome_ = 0;
  // The offers' countdowns and amounts are formatted only when the shown value changes.
  CachedText<std::int64_t> autoTapRemainingText_, x2RemainingText_, catTrialText_;
  CachedText<double> randomOfferFreeText_;
  // The offers' show/hide passes, skipped while their inputs and every object's active flag hold.
  ShownGate autoTapOfferShown_, x2OfferShown_, randomOfferShown_;
  void StopAutoTapRoutines();
  void OnOffersEnabled();
  void OnOffersDisabled();
  engine::Routine C_DisableAutoTap();
  engine::Routine C_EnableAutoTap(float delay);
  engine::RoutineId c_EnableAutoTapButton, c_DisableAutoTapButton;
  // Tab dots.
  void TriggerShopNotificationCheck(float delayTimer);
  bool ShopDotOn(bool askGameManager) const;
  void CheckTournamentNotice();
  engine::Routine C_ShopNotificationCheck(float delayTimer);
  engine::Routine C_LevelUpNotification();
  engine::RoutineId shopNotificationCheckRoutine, _checkLevelUpNotification;
  // Pet offer.
  void StartPetOffer();
  void UpdateCatOffer(float dt, bool online);
  void EnableCatRWAds(bool ads, bool fire);
  void UpdateCatOfferIconAndFreeTicketStatus(CatIconStatus status);
  void ApplyCatOfferBadge();
  void StartCatTrial();
  void UpdateCatTrial(float dt);
  void CheckCatBuffEventTracking();
  engine::Routine C_CatBuffEventTracking();
  engine::Routine C_ShowCatOfferAfterTrial();
  engine::RoutineId _catBuffCheckEvent;
  void StartPurchaseOffers();
  void UpdatePurchaseOffers(float dt);
  void UpdateActiveStarterPack(float dt);
  void UpdateActiveProgressionPackComboSale(float dt);
  void ShowSubscriptionIntroPopupIfNeeded();
  bool x2PromotionOff_ = false;
  engine::Routine C_HomeSelect();
  engine::Routine C_DailyMissionAnimCallback(float seconds, std::function<void()> finish);
  engine::Routine C_AutoMinimizedDailyMissionCell();
  engine::Routine C_DailyMissionIconEvenShow();
  void ScheduleDailyMissionFold();
  engine::RoutineId c_AnimCallback, c_AutoMinimizedDailyMissionCell, _dailyMissionIconEvenShow;
  engine::Routine C_CheckOfflineEarningReward();
  engine::Routine C_CheckButtonPressed();
  // A full-screen route whose popup did not open goes back to Home.
  void ReturnHomeIfRouteNotOpened(MenuTabRoute route);
  // What a route's opening switched off (the shop's group, the room's camera and layers, the
  // equipment's skin preview) comes back; the route's popup is closed already.
  void UndoRoute(MenuTabRoute route);
  bool IsRoutePopupOpen(MenuTabRoute route) const;
  engine::Camera* MainCamera();

  engine::Ref<MenuTabBtnUiHandler> homeTabMenuBtn;
  engine::Ref<MenuTabBtnUiHandler> currentSelectedTabMenuBtn;
  engine::RoutineId c_checkOfflineEarningReward;
  engine::RoutineId _checkButtonPressed;
  engine::RoutineId homeSelectRoutine_;
  bool _isWatchedAds = false;
  bool battlePassPending_ = false;
  bool loadingStartGameDone_ = false;
  engine::ListenerId tabClosedListener_ = 0;
  engine::ListenerId reconnectListener_ = 0;
  std::vector<std::pair<engine::Ref<MenuTabBtnUiHandler>, engine::ListenerId>> tabListeners_;
  static inline MainMenu* s_instance = nullptr;
};
