#pragma once
// The popup hub: every popup opens through it. It loads a popup's template by name on first use,
// keeps the instance for the run and reuses it. One class, its concerns in separate sources:
// menu_manager.cpp (frame, registry, groups), menu_manager_alerts.cpp, menu_manager_openers.cpp,
// menu_manager_results.cpp, menu_manager_offers.cpp, menu_manager_effects.cpp.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/iap_item.h"
#include "core/leader_board_database.h"
#include "core/singleton.h"
#include "core/state_subscriptions.h"
#include "engine/event.h"
#include "engine/kept_component.h"
#include "engine/resources.h"
#include "engine/ui/rect_transform.h"
#include "room/exercise.h"
#include "ui/iap_impression_source.h"
#include "ui/counting_text.h"
#include "ui/main_menu.h"
#include "ui/offer_type.h"
#include "ui/show_subscription_banner_state.h"
#include "ui/type_of_ticket.h"
#include "ui/visible_group_type.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

class ConfirmPopupMenu;
class Menu;
class OfflineEarningPopup;
class PopupMenu;
class SettingMenu;
class TopAndFooterView;
class UnderTopAndFooterView;
class CheckFreeAdsUI;
struct SurveyQuestion;
class SubmainLevelupPopup;
class EquipmentDataSet;
class EquipmentItem;
class EquipmentItemProperty;
class EquipmentUnlockItemPopup;
class EquipmentPopup;

class MenuManager : public Singleton<MenuManager> {
 public:
  // Refreshes the ticket count of every registered ad-free badge (menu_manager_effects.cpp).
  void UpdateFreeTicketUIAmount();
  int FreeTicketRefreshes() const { return freeTicketRefreshes_; }

  // ---- Start-up and the frame (menu_manager.cpp) ----
  // Start hook: the console when allowed, the upgrade alert, the no-ads buttons, no banner space.
  void LoadingStartGame();
  // Hands the configuration to the minigame shortcut icons, then calls finish.
  void RemoteConfigUpdate(bool isOnline, std::function<void()> finish = nullptr);
  // End of loading: the four tab popups are created, hidden.
  void InitFullScreenMenuPopups();
  void DisplayGoldMembershipSubDailyReward(std::function<void()> finish = nullptr);

  // ---- What the training room, its rows and the top bar call ----
  // Popups shown once, by object name ("OfflineEarningPopup(Clone)"); entries are never removed.
  std::map<std::string, engine::Ref<engine::GameObject>> PopupMenuDict;
  // While set, the top bar and the shop bar do not rewrite their money and diamond texts.
  bool IsPreventUpdateTopUI = false;
  // Parent of the popups; the hub's own object until the scene sets one.
  engine::Ref<engine::GameObject> popupTransform;
  // The hint line of the upgrade rows, set with the scene.
  engine::Ref<engine::Text> upgradeHintText;
  float upgradeHintSeconds = 1.5f;

  // Counts the tap and passes it to the main screen's auto-tap offer counter.
  void IncreaseTapCount() {
    ++tapCount;
    if (MainMenu* screen = MainMenu::Instance()) screen->IncreaseTapCount();
  }
  // Shows the upgrade hint (only its text changes when it shows already) and hides it later.
  void UpgradeEffectState(const std::string& value);
  // The top bar's balance bar, the pointer at 35 degrees times the Power-Weight balance.
  void DisplayBalanceBar(bool isActive);
  // ---- Reward fly effects (menu_manager_effects.cpp) ----
  // Every finish runs once, when its stated time has passed, also when no icon could fly.
  static constexpr int CURRENCY_PARTICLE_QUANTITY = 20;
  static constexpr float CURRENCY_FLY_ANIMATION_DURATION = 1.5f;
  static constexpr float CASH_FLY_ANIMATION_DURATION = 4.0f;
  static constexpr float ECONOMY_UPGRADE_COIN_EFFECT_DURATION = 1.0f;
  static constexpr int ECONOMY_UPGRADE_COIN_CAP = 30;
  enum class AdFreeTicketDestinationType { SHOP = 0, BOTTOM_MENU = 1 };
  // The layer at the level of the top bar and the tab bar; the pooled effects' idle parent; the main canvas.
  engine::Ref<engine::GameObject> popupTopFooterTransform;
  engine::Ref<engine::GameObject> m_pooling;
  engine::Ref<engine::Canvas> m_canvas;
  // Flight targets, set with the scene: the top bar's icons, the shop header's icons (used while
  // the Shop tab is open), the tab bar's Shop button, the shop's ticket counter, the character's chest.
  engine::Ref<engine::GameObject> moneyIconAnchor, coinIconAnchor, shopMoneyIconAnchor, shopCoinIconAnchor,
      shopButtonAnchor, shopTicketAmountAnchor, characterPowerAnchor;
  // Ad-free badges by text id.
  std::map<std::string, engine::Ref<CheckFreeAdsUI>> checkFreeAdsUIDict;
  int _oldAdFreeTicketValue = 0;

  // Money burst at the character for 4 s (skipped without a main camera), then the money text's
  // pulse and finish.
  void DisplayMoneyRewardEffect(std::function<void()> finish);
  // Plays the top bar's money text's pulse from its start, when the text has one.
  void PulseMoneyText() const;
  // 20 money icons from the world point to the money counter; finish after 1.5 s.
  void DisplayMoneyRewardEffect(engine::Vec3 worldPoint, std::function<void()> finish);
  // 20 diamond icons to the diamond counter; finish after 1.5 s.
  void DisplayCoinRewardEffect(engine::Vec3 worldPoint, std::function<void()> finish);
  // Holds the top bar, flies min(quantity, 30) diamonds to its coin icon, releases it, then finish.
  // The release is forced, so it happens whatever becomes inactive meanwhile.
  void ShowCoinRewardEconomyUpgradeEffect(engine::Vec3 buttonPosition, int quantity, std::function<void()> finish);
  // The flight alone: quantity diamonds, 1 s travel each, finish after 1 s.
  void DisplayCoinEconomyUpgradeRewardEffect(engine::Vec3 worldPoint, int quantity, std::function<void()> finish);
  // 20 ticket icons to the shop's ticket counter or the Shop button; finish after 1.5 s. Any
  // other destination throws std::out_of_range before anything flies.
  void DisplayAdFreeTicketRewardEffect(engine::Vec3 worldPoint, AdFreeTicketDestinationType destination,
                                       std::function<void()> finish);
  // The upgrade particles on a generator button for their own duration, then finish.
  void DisplayEconomyUpgradeEffect(engine::Vec3 buttonPos, std::function<void()> finish);
  // The shop's purchase results (menu_manager_shop_effects.cpp). Each holds the top bars while
  // its counters move and hides the loading popup at its end.
  void ShowShopIAPCoinRewardEffect(bool isSpecialPack, int coinAfterChange, bool isPurchaseSuccess,
                                   engine::Vec3 buttonPosition, bool showTransactionResultPopup, bool showEffectCoin,
                                   std::function<void()> callBack);
  void ShowShopMoneyRewardEffect(bool isSpecialPack, engine::Vec3 buttonPos, int coinAfterChange,
                                 double moneyBeforeChange, double moneyAfterChange);
  void ShowAdFreeTicketRewardEffect(int adFreeTicketAfterChange, bool isPurchaseSuccess, engine::Vec3 buttonPosition,
                                    bool showTransactionResultPopup, std::function<void()> callBack);
  // The last ticket count handed to the shop's counter (kept also while no shop is loaded).
  void UpdateAdFreeTicketValue(int endValue, bool tween, bool isDoubleCheck, float tweenDuration);
  void UpdateCheckFreeUILst(const std::string& id, CheckFreeAdsUI* badge);
  void RemoveCheckFreeUILst(const std::string& id);
  // Opens the renewal reward when one is due to a subscriber, else runs `finish`.
  void CheckShowSubscriptionRenewalRewardPopup(std::function<void()> finish = nullptr);
  // False (nothing shown) while the popup is already active.
  bool DisplayOfflineEarningPopup(double offlineSeconds, double rewardAmount, float offlineProgressPercent,
                                  std::function<void()> finish);
  void ReceiveOfflineEarningRewardProcess(double rewardValue, int offlineRewardType, std::function<void()> finish);

  int tapCount = 0;

  bool isDebugConsoleCreated = false;
  bool lastRemoteConfigOnline = false;
  int remoteConfigUpdateCalls = 0;

  // ======== The popup hub's frame (menu_manager.cpp) ========
  struct VisibleGroup {
    VISIBLE_GROUP_TYPE Type = VISIBLE_GROUP_TYPE::cut_scene;
    bool Value = false;
  };
  enum class PurchasedPopupType { Default = 0, GiantMoneyPack = 1, NoAds = 2, VipTicket = 3, GiantCoinPack = 4, GoldMembership = 5 };
  using VisibleGroupDictionary = std::map<VISIBLE_GROUP_TYPE, std::vector<engine::Ref<engine::GameObject>>>;
  using MinigameDictionary = std::map<Exercise, engine::Ref<engine::GameObject>>;
  using RewardDictionary = std::map<OFFER_TYPE, engine::Ref<PopupMenu>>;

  static constexpr float P_CURRENCY_FLY_ANIMATION_DURATION = 1.5f;
  static constexpr const char* kNoConnectionText = "No Connection!";
  static constexpr const char* kIAPUnavailableText = "IAP Unavailable!";
  static constexpr float kNoticeAutoOffSeconds = 3;

  // Set with the scene.
  VisibleGroupDictionary m_displayGroup;
  MinigameDictionary m_minigames;
  RewardDictionary m_rewardedPopup;
  engine::Ref<engine::GameObject> popupUnderTopFooterTransform;
  engine::Ref<::TopAndFooterView> topAndFooterView;
  engine::Ref<::UnderTopAndFooterView> underTopAndFooterView;
  engine::Ref<engine::GameObject> m_upgradeAlert;
  engine::Ref<engine::Text> reviewModelSkinTitleTxt;
  engine::Ref<engine::GameObject> vsPopupCanvas;
  engine::Ref<engine::GameObject> m_lockScreen;
  // The debug console's template path; empty: none.
  std::string m_debugConsole;
  // Raised whenever a tab popup or the main leaderboard closes.
  engine::Event<> TabMenuPopupClosed;
  // The pet offer's exceptions of the open-popup test.
  std::vector<std::string> exceptionOfflinePopup{"OfflineEarningPopup(Clone)"};

  engine::Transform* PopupTransform() { return popupTransform ? &popupTransform->transform() : &transform(); }
  engine::Transform* PopupUnderTopFooterTransform() {
    return popupUnderTopFooterTransform ? &popupUnderTopFooterTransform->transform() : PopupTransform();
  }
  ::TopAndFooterView* TopAndFooterView() const { return topAndFooterView.Get(); }
  ::UnderTopAndFooterView* UnderTopAndFooterView() const { return underTopAndFooterView.Get(); }
  engine::Canvas* GetMainCanvas() const { return m_canvas.Get(); }
  engine::GameObject* GetObjectPooling() const { return m_pooling.Get(); }
  std::map<std::string, engine::Ref<engine::GameObject>>& _PopupMenuDict() { return PopupMenuDict; }
  bool HasOpenMenu() const { return _hasOpenMenu; }
  bool LastHasOpenPopup() const { return _hasOpenPopup; }

  // A cutscene or a sponsored screen is open, or a registered popup not excepted is active.
  bool HasOpenPopup(const std::vector<std::string>& exceptions = {}) {
    // The ad policy asks every frame: mostly nothing moved since and nothing is open.
    if (openPopups_.empty() && openPopupsAt_ == engine::ActivityGeneration() && openPopupsFor_ == PopupMenuDict.size())
      return _hasOpenPopup = false;
    return WorkOutOpenPopup(exceptions);
  }
  // Every registered popup that is active is switched off at once: no fade, events or callbacks.
  void HideAllPopup();
  // One pending request: without stacking applied at once, with stacking after the frame's updates.
  void DisplayGroup(VISIBLE_GROUP_TYPE type, bool value, bool stacking);
  void HideAllGroup();
  // Every object of every group on again (the machine's way back from HideAllGroup).
  void ShowAllGroup();
  const std::optional<VisibleGroup>& PendingVisibleGroup() const { return _visibleGroup; }
  // The exercise's own object on or off; nullptr when it has none.
  engine::GameObject* MinigamesGroup(Exercise exercise, bool value);
  void UpdateMinigamesGroup(Exercise exercise);
  void DisplayLockScreen(bool value);
  // Raises TabMenuPopupClosed.
  void OnPopupClose();
  void UpdateSkinModelTitle(const std::string& txt);
  // Full-screen menus: the list stays empty, so these only clear HasOpenMenu.
  void SetVisibleMenu(Menu* menu);
  void CloseCurrentMenu() { SetVisibleMenu(nullptr); }
  void SwitchStatus(engine::GameObject* go, bool value, float duration);

  // The anchors flying icons and highlights aim at; nullptr without the screen part.
  engine::RectTransform* GetProgressAnchor() const;
  engine::RectTransform* GetProgressIconAnimatorRectAnchor() const;
  engine::RectTransform* GetMoneyIconAnchor() const;
  engine::RectTransform* GetCoinIconAnchor() const;
  engine::RectTransform* GetMoneyTextAnchor() const;
  engine::RectTransform* GetShopMoneyIconAnchor() const;
  engine::RectTransform* GetShopCoinIconAnchor() const;
  engine::RectTransform* GetSubmainExpAnchor() const;
  engine::RectTransform* GetShopAnchor() const;
  engine::RectTransform* GetEquipmentAnchor() const;

  // Loads "Prefabs/Popup/<name>" under the parent into the slot on first use and keeps it. A
  // missing template, or one without the class, leaves the slot empty: nullptr, with a log line.
  template <typename T>
  T* LoadPopupOnce(engine::Ref<T>& slot, const std::string& name, engine::Transform* parent) {
    if (slot) return slot.Get();
    engine::GameObject* go = LoadPopupObject(name, parent);
    T* popup = go ? go->GetComponent<T>() : nullptr;
    if (go && !popup) DiscardWrongPopup(go, name);
    slot = popup;
    return popup;
  }

  // ======== Alerts, notices, loading and connection popups (menu_manager_alerts.cpp) ========
  // Selects the notice of that kind (loaded once) and brings it to the front; nullptr when missing.
  ConfirmPopupMenu* InitPurchaseNoticePopup(PurchasedPopupType type);
  // Shows the selected notice; with autoOff its OK is pressed 3 s later unless it was re-armed.
  void DisplayPurchasePopup(bool autoOff);
  // Alerts wait their turn: each one shows, closes by itself after 3 s, and runs its callback once.
  void DisplayAlertMessagePopup(const std::string& msg, std::function<void()> callback = nullptr);
  void DisplayAlertNoInternetConnection();
  void DisplayAlertIAPUnavailable();
  ConfirmPopupMenu* CurrentPurchaseNotice() const { return purchasedPopup.Get(); }
  std::size_t PendingAlertCount() const { return _alertQueue.size(); }
  void InitLoadingPopup();
  void ShowLoadingPopup(bool isShow);
  bool IsLoadingPopupShown() const;
  void ShowInternetConnect();
  void DisplayExtractPopup();
  void HideInternetConnect();
  void UpdateProgressExtracting(float val);
  void DisplayProgressDownloadBundle(float current, float total);

  // ======== Feature screen openers (menu_manager_openers.cpp) ========
  // Each loads its popup once; without its template it gives up cleanly (a log line, nothing shown).
  void InitShopPopupUI(MainMenu::PopupOpenFrom openFrom);
  void ShowShop(MainMenu::PopupOpenFrom openFrom);
  void SnapContentOfShop(MainMenu::PopupOpenFrom openFrom);
  void HideShop();
  bool IsShopOpen() const;
  PopupMenu* GetShowPopup() const { return shopPopup.Get(); }
  void ForceUpdateShopButtonsNotification();
  void InitEquipmentPopup(bool isNeedToActiveCam);
  void DisplayEquipmentPopup();
  void HideEquipment();
  bool IsEquipmentOpen() const;
  void SelectEquipmentPopupTab(int index);
  void OpenEquipmentTab() { SelectEquipmentPopupTab(0); }
  void OpenOutfitTab() { SelectEquipmentPopupTab(1); }
  void ManualSelectOutfitItem(int index);
  void EnableEquipmentPopupGridLayout(bool isEnable);
  void CheckBuyItemTutorial(bool isInTutorial);
  void CheckUpgradeItemTutorial(bool isInTutorial);
  // The player's record of the item selected on the equipment screen; nullptr without one.
  EquipmentItemProperty* GetEquipmentSelecting();
  // The single-item upgrade and equip view ("EquipmentUpgradePopup").
  void DisplayEquipmentUpgradePopup(const EquipmentDataSet& itemSet, EquipmentItem* equipmentItem, bool isFirstTimeOpen);
  void HideUpgradeItemEquipToolButton();
  // The gym-bag opening for a new item: loaded once under the popup layer, in front on later
  // uses. The two sums (percent) are the room's before the item; its card counts up from them.
  void DisplayEquipmentUnlockPopup(const EquipmentDataSet& itemSet, float oldTotalIncomeVal, float oldTotalSpeedVal);
  // The diamond offer shown when diamonds are short ("EquipmentOfferBuyCoin"): the shop's
  // diamond packs; finishCallback hears each store purchase's outcome there (the offer then closes).
  void DisplayEquipmentOfferCoin(IAPImpressionSource source, IAPImpressionPosition position,
                                 std::function<void(bool)> finishCallback);
  // The gym-bag opening's item card, from its first opening on.
  engine::Ref<EquipmentUnlockItemPopup> EquimentNewItemPopup;
  // The battle pass's variant follows the minigame host's event switch, read on every call.
  void InitBattlePass(std::function<void()> finish = nullptr);
  void DisplayBattlePass();
  void HideBattlePass();
  bool IsBattlePassOpen() const;
  void DisplayBattlePassIntroPopup(std::function<void()> onClosePopup);
  void InitMiniGamesPopup();
  void DisplayMiniGamesPopup();
  void HideMiniGamePopup();
  bool IsMiniGamesPopupOpen() const;
  // The fight win popup waits for its claim.
  bool IsResultWinOpen() const;
  // Scrolls the minigames popup's cards to the end (the dress-up room's card), when it is loaded.
  void SetMinigamePopupScrollToEnd();
  PopupMenu* MiniGamesPopup() const { return miniGamesPopup.Get(); }
  void ShowMinigamesNotification() { CheckMinigamesNotification(); }
  void CheckMinigamesNotification();
  void ResetMinigamesNotification() { CheckMinigamesNotification(); }
  // Passed on to the minigame shortcut strip.
  void ForceShowPunchTutorialMiniGame();
  void HideMiniGame();
  void ContinueEnableMinigame();
  void DisplayLeaderBoard(LeaderBoardTitleIndex titleIndex, LeagueIndex leagueIndex, int score, int highScore,
                          bool isAutoShow, std::function<void()> back, bool isCheckLeagueChange);
  void DisplayLeaderBoardMain();
  void HideLeaderBoard();
  void DisplayNewLeague(LeaderBoardTitleIndex titleIndex, LeagueIndex leagueIndex, const engine::Sprite* spriteCurLeague,
                        const engine::Sprite* spriteNextLeague, int stepIncrease, std::function<void()> back);
  void DisplayEditName(const std::string& curName, int lengthName, const engine::Sprite* spriteFlag,
                       std::function<void(const std::string&, const std::string&)> ok);
  void DisplaySelectFlag(const engine::Sprite* spriteFlag, std::function<void(const engine::Sprite*)> ok);
  void DisplayCharProfilePopup();
  void HideCharProfilePopup();
  // Only when closed: shown, then filled (SettingMenu::Display).
  void DisplaySettingPopup();
  SettingMenu* GetSettingPopup() const { return settingPopup.Get(); }
  void DisplayRating(std::function<void()> back, std::function<void()> afterShowPopupAct = nullptr);
  void DisplayRatingManual(std::function<void()> back);
  // The rating popup is there and the review manager's gate lets it open (counting the opening).
  bool RatingGateOpens(const std::function<void()>& back);
  void ShowRatingPopup(const std::string& previousFunction, std::function<void()> back);
  void DisplayFeedback(std::function<void()> back);
  void DisplayStatusDLCPopup();
  void HideStatusDLCPopup();
  // The survey of "config_survey" ({"id", "questions"}), offered once per survey id while no
  // popup is open; the id is remembered in the settings store when the survey shows.
  static constexpr float kSurveyDelaySeconds = 2;
  static constexpr const char* kSurveyShownKey = "SurveyPopupMenu_shownId";
  void CheckShowSurvey();
  // False when the survey's popup is missing.
  bool DisplaySurveyPopup(std::vector<SurveyQuestion> questions);
  void DisplayCheatPopup();
  // The dress-up room's level-up popup: `init` fills it, then it shows.
  void DisplaySubmainLevelUpPopup(std::function<void(SubmainLevelupPopup*)> init);
  void UpdateMapUI(int progress, bool reinit);

  // ======== Result and reward flows (menu_manager_results.cpp) ========
  // Without its popup each flow still runs its continuation, so chains go on.
  void DisplayLevelUpPopup(double value, float progress, bool showEffect, std::function<void()> finish);
  void DisplayDailyRewardPopup(std::function<void()> onBack);
  // The popups after the offline earnings at the start of play: the daily reward when due (then
  // the second offer), else the sale combo while the pack sale runs, else the second offer; each
  // ends in the subscription renewal check.
  void CheckShowPopupCallback();
  // A list asked for while another one is open waits until that one is answered: each list is
  // shown in turn, none replaces another.
  void DisplayNewItemPopup(const std::vector<int>& submainItems, const std::vector<std::string>& equipmentItems,
                           int gymBagReceivedAmount, std::function<void()> finish);
  std::size_t PendingNewItemPopups() const { return pendingNewItems_.size(); }
  // The versus screen for a battle-pass rung: open, it holds the versus canvas on and the main
  // camera off; its tap to continue gives the stage back to the waiting fight.
  void ShowVSPopup(int battlepassID);
  void ShowVSPopup(bool isActive);
  void ShowResultWinVS(std::function<void()> ok, std::function<void()> back);
  // The fight results: `ok` continues with an ad, `back` takes the result; without its popup
  // `back` runs, so the fight goes on.
  void ShowResultWin(int value, std::function<void()> ok, std::function<void()> back);
  // Below two failures "LosePopup" with the amounts; from two on "LosePopupV2" with the actions only.
  void ShowResultLose(int value, int failCount, std::function<void()> ok, std::function<void()> back);
  void ShowResultLoseEvent(int value, std::function<void()> ok, std::function<void()> back);
  // A machine's win: the claim pays `value`, a paid ad `value` times the spin or the default
  // multiplier; an ad that pays nothing, or none that shows, pays `value`. `callback` gets the
  // amount once; the rating prompt is offered once the popup has closed.
  void ShowMinigameWin(double value, float score, std::function<void(double)> callback);
  // The claimed main-screen offer's popup, then the ad policy grants it.
  void DisplayRewardedPopup(double amount, const std::string& type);
  bool RewardedPopupVisible() const;
  void ShowOfferReward(double amount, OFFER_TYPE type, std::function<void()> onFinish);
  // A battle-pass ticket's reward popup; false (nothing shown) while it is open or not loadable.
  // A ticket is marked claimed only together with a payment, so an ad that pays nothing leaves it
  // claimable.
  bool DisplayGetRewardPopup(int id, TypeOfTicket type, const std::string& avatar, const std::string& icon,
                             const std::string& typeOfReward, const std::string& typeOfValue, double value,
                             std::function<void()> finish);
  // The event variant; also false for a ticket already claimed.
  bool DisplayGetRewardEventPopup(int id, TypeOfTicket type, const std::string& avatar, const std::string& icon,
                                  const std::string& typeOfReward, const std::string& typeOfValue,
                                  const std::string& strRewardInfo, double value, bool isGetReward, bool isClaimed,
                                  std::function<void()> finish);
  // Pays one reward by its kind and value kind, then finish and the battle pass again when loaded.
  void ClaimRewardBattlePass(int id, TypeOfTicket type, const std::string& typeOfReward,
                             const std::string& typeOfValue, double value, std::function<void()> finish);
  // The "item" reward's text: model name, health and damage joined by "-".
  struct ItemReward {
    std::string model;
    int hp = 0;
    int damage = 0;
  };
  static std::optional<ItemReward> ParseItemReward(const std::string& text);

  // ======== Offer popups and purchase rewards (menu_manager_offers.cpp) ========
  // Each checks the store ("IAP Unavailable!") and the connection ("No Connection!") first.
  void CheckingNoAdButtonsStatus(bool isForceActive);
  // A remove-ads product is owned: the sponsored teaser goes and its campaigns end.
  void TurnOffMonetizrIfPurchaseAnyRemoveAdsProduct();
  void UpdateNoAdsStatus(bool isForceActive);
  void DisplayNoAdsPopup(int useCase, IAPImpressionSource source, IAPImpressionPosition position,
                         std::function<void()> callback);
  void DisplayNoAdsSubscriptionPopup(int useCase, IAPImpressionSource source, IAPImpressionPosition position,
                                     std::function<void()> callback);
  void CloseNoAdsSubscriptionPopupOpen(int useCase);
  bool IsNoAdsSubscriptionPopupOpen(int useCase);
  // The second offer at the start of play: the starter pack in turn with the no-ads offers.
  void CheckShowSecondOfferPopup(std::function<void()> onBack);
  void HideStarterPack();
  void HideProgressionPackPopup();
  void HideProgressionComboPackPopup();
  // Where and when the open offer popup that sells the item was shown; false when none is open.
  bool OfferImpressionOf(IAPItem item, IAPImpressionSource& source, IAPImpressionPosition& position) const;
  void DisplayGoldMembershipPopup(ShowSubscriptionBannerState useCase, IAPImpressionSource source,
                                  IAPImpressionPosition position, std::function<void()> callback);
  void HideGoldMembershipPopup();
  void DisplayVipTicket(IAPImpressionSource source, IAPImpressionPosition position, std::function<void()> callback);
  void DisplayStarterPack(IAPImpressionSource iapSource, IAPImpressionPosition iapPosition, std::function<void()> onBack);
  void DisplayProgressionCombo(IAPImpressionSource source, IAPImpressionPosition position, std::function<void()> onBack);
  void DisplayProgressionPack(IAPItem item, IAPImpressionSource source, IAPImpressionPosition position);
  void DisplayCatOfferPopup(IAPImpressionSource source, IAPImpressionPosition position, std::function<void()> callback,
                            std::function<void()> displaySuccess);
  void HideCatOfferPopup();
  // The cat offer's pet, bought or restored: the trial and the offer end, the pet joins the room.
  void GiveCatOfferPet();
  void AddCatOfferIAPReward(engine::Vec3 buttonPosition);
  // The settings' restore: a loading popup until the store answers, then one of its three answers.
  void RestoreClicked();

  // ======== Purchases and what they grant (menu_manager_purchases.cpp) ========
  // Each buys its product through the store layer. A purchase is granted (and saved, with the
  // store's transaction) the moment it succeeds; its notice only presents it. A failure shows
  // "Your Transaction Cannot Be Completed" and does not run callBack.
  void HandleRemoveAdsPurchase(engine::Vec3 buttonPos, bool isOnShop, int useCase, std::function<void()> callBack);
  void HandleRemoveAdsSubscriptionPurchase(engine::Vec3 buttonPos, bool isOnShop, int useCase,
                                           std::function<void()> callBack);
  void HandleGoldMembershipPurchase(engine::Vec3 buttonPos, bool isOnShop, std::function<void()> callBack);
  void HandleVipTicketPurchase(bool isOnShop, std::function<void()> callBack);
  void HandleDoubleIncomePurchase(std::function<void()> callBack);
  void HandleStarterPackPurchase(engine::Vec3 buttonPosition, bool isOnShop, std::function<void()> callBack);
  void HandleProgressionPackPurchase(IAPItem iapItem, engine::Vec3 buttonPosition, bool isOnShop,
                                     bool isOnProgressionComboPopup, std::function<void()> callBack);
  void HandleCatOfferPurchase(engine::Vec3 buttonPos, bool isOnShop, std::function<void()> callBack);
  // Any store product: buys it with the operation above that sells it (shop packs through the
  // catalogue). False when the item is not sold.
  bool BuyProduct(IAPItem item, std::function<void()> callBack = nullptr);
  // What a purchase of the item grants, at once, with its notice; false for an item no operation grants.
  bool GrantPurchase(IAPItem item, engine::Vec3 buttonPos, bool isOnShop, int useCase, std::function<void()> callBack,
                     const std::string& orderId = {});
  void NoAdsSubscriptionGeneralReward(engine::Vec3 buttonPos, bool isOnShop, int useCase);
  void GoldMembershipGeneralReward(engine::Vec3 buttonPos);
  // The membership's gifts: the cat offer and double income when not owned, the MIDAS skin,
  // outfit set 1 once, then the daily reward.
  void GoldMembershipAddOnGift();
  enum class SubscriptionReceiveSkipTicketPosition { renewals = 0, restore = 1, update = 2 };
  void DisplaySubscriptionRenewalReward(SubscriptionReceiveSkipTicketPosition claimPosition, std::function<void()> finish);
  void ShowSubscriptionInfoPopup();
  void ShowSubGoldMembershipInfoPopup();
  // Sets a notice's OK (also its back) and text, once; empty text keeps the template's.
  void SetNotice(ConfirmPopupMenu* notice, const std::string& text, std::function<void()> ok);

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  // The shop's ticket counter counting up.
  CountingText ticketCount_;
  // The money text's rectangle, asked at every payout's landing.
  mutable engine::KeptComponent<engine::RectTransform> moneyTextRect_;
  // ---- The frame's own state ----
  struct NewItemRequest {
    std::vector<int> submainItems;
    std::vector<std::string> equipmentItems;
    int gymBagReceivedAmount = 0;
    std::function<void()> finish;
  };
  std::deque<NewItemRequest> pendingNewItems_;
  StateSubscriptions state_;
  // The shown list is not answered yet; its show may still be on its delay.
  bool newItemOpen_ = false;
  bool newItemShowPending_ = false;
  bool NewItemPopupBusy() const;
  void ShowNextNewItemPopup();
  struct PendingAlert {
    std::string message;
    std::function<void()> callback;
  };
  engine::GameObject* LoadPopupObject(const std::string& name, engine::Transform* parent);
  static void DiscardWrongPopup(engine::GameObject* go, const std::string& name);
  // Attaches the tab-popup close handler once, when the popup is created.
  void SubscribeTabPopupClose(PopupMenu* popup);
  void UnsubscribePopupAction();
  void ApplyVisibleGroup();
  void KeepTabPopupObjectsHidden();
  void ShowNextAlert();
  // Shows a plain popup from its slot (front when asked); false when its template is missing.
  bool ShowSimplePopup(engine::Ref<PopupMenu>& slot, const char* name, bool front);
  static bool IsLive(const PopupMenu* popup);
  // Marks a battle-pass ticket claimed in its record (normal or event); nothing for Undefine.
  static void MarkTicketClaimed(int id, TypeOfTicket type, bool event);
  // The minigame host's event switch picks the battle pass's variant, read on every call.
  static bool BattlePassIsEvent();

  std::optional<VisibleGroup> _visibleGroup;
  bool _hasOpenPopup = false;
  // HasOpenPopup's open registered popups (their names in PopupMenuDict), as of the activity
  // generation and the registry's size they were found at.
  std::vector<const std::string*> openPopups_;
  bool WorkOutOpenPopup(const std::vector<std::string>& exceptions);
  std::uint64_t openPopupsAt_ = 0;
  std::size_t openPopupsFor_ = 0;
  bool _hasOpenMenu = false;
  std::map<const PopupMenu*, engine::ListenerId> _tabCloseListeners;

  // Notices and alerts: each showing gets a number, so an automatic OK only presses its own.
  std::map<PurchasedPopupType, engine::Ref<ConfirmPopupMenu>> purchaseNotices_;
  engine::Ref<ConfirmPopupMenu> purchasedPopup;
  int noticeShowing_ = 0;
  std::deque<PendingAlert> _alertQueue;
  bool alertShowing_ = false;
  int alertNoticeShowing_ = 0;

  engine::Ref<PopupMenu> loadingPopup;
  engine::Ref<PopupMenu> internetConnectPopup;
  bool bannerHiddenForConnection_ = false;

  // The feature popups, each created on first use.
  engine::Ref<PopupMenu> shopPopup, equipmentPopup, battlePassPopup, battlePassEventPopup, miniGamesPopup,
      battlePassIntroPopup, leaderBoardPopup, leaderBoardMainPopup, newLeaguePopup, editNamePopup, selectFlagPopup,
      charProfilePopup, ratingPopup, feedbackPopup, statusDLCPopup, cheatPopup, surveyPopup, submainLevelUpPopup,
      equipmentPackagePopup, equipmentOfferCoinPopup, equipmentUpgradePopup;
  ::EquipmentPopup* EquipmentScreen() const;
  engine::Ref<SettingMenu> settingPopup;
  engine::Ref<PopupMenu> levelUpPopup, dailyRewardPopup, newItemPopup, winVSPopup, getRewardPopup, getRewardEventPopup,
      winPopup, losePopup, losePopupV2, loseEventPopup, miniGameWinPopup, vsPopup;
  // Fills a result popup with the value and twice it and shows it; false without its popup.
  bool ShowResultPopup(engine::Ref<PopupMenu>& slot, const char* name, int value, bool amounts,
                       std::function<void()> ok, std::function<void()> back);
  engine::Ref<PopupMenu> noAdsPopup, noAdsNoticePopup, noAdsSubscriptionPopup, noAdsSubscriptionNoticePopup,
      subscriptionRenewalRewardPopup, subscriptionInfoPopup, subGoldMembershipInfoPopup,
      goldMembershipPopup, vipTicketPopup, starterPackPopup, comboOfferPopup, destroyerPopup, skyFallPopup,
      catOfferPopup;

  int freeTicketRefreshes_ = 0;
  engine::Ref<OfflineEarningPopup> offlineEarningPopup_;
  engine::Ref<PopupMenu> goldSubDailyRewardPopup_;
  // Where the remove-ads popup stood when it opened: its reward flights start there.
  engine::Vec3 noAdsPopupWorldPosition_{};
  // The one pending carousel refresh after a no-ads button check.
  engine::RoutineId comboIconCheck_;
  engine::Routine C_DelayToCheckComboIconSub();
  // An offer popup of its class from its slot (loaded once); nullptr, with a log line, otherwise.
  template <typename T>
  T* LoadOfferPopup(engine::Ref<PopupMenu>& slot, const char* name);
  int hintShows_ = 0;
  double hintHideAt_ = 0;  // unscaled time the shown upgrade alert hides
};
