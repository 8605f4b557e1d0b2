#pragma once
// The player's whole progress: one record, owned by the save manager and reached through
// GameManager::Instance. Members are declared in the order the save file lists them; the file
// format itself lives in SaveFileFormat, which names every saved member once (VisitSaved).
//
// Currencies change only through the operations below (AddMoney, AddCoin, AddAdFreeTicket), never
// through the wallet fields. No operation stores a non-finite money amount.
#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/body_avatar_type.h"
#include "core/current_daily_mission.h"
#include "core/date_time.h"
#include "core/enum_map.h"
#include "core/equipment_item_property.h"
#include "core/game_state_types.h"
#include "core/iap_item.h"
#include "core/leader_board_profile.h"
#include "core/new_tutorial_system_database.h"
#include "core/notification_type.h"
#include "core/outfit_item_property.h"
#include "core/progression_pack_properties.h"
#include "core/purchasing.h"
#include "core/short_names.h"
#include "core/shop_popup_offer_type.h"
#include "core/submain_property.h"
#include "core/task_property.h"
#include "core/tutorial_states.h"
#include "core/user_properties.h"
#include "core/user_property.h"
#include "engine/event.h"
#include "engine/ref.h"

class OutfitSet;

// The player's switches, as SettingChanged names them.
enum class PlayerSetting { Music, Sound, Vibration };

// An offer pack's notice: Item1 = shown, Item2 = seen.
struct ItemPackNotice {
  bool Item1 = false;
  bool Item2 = false;
  bool operator==(const ItemPackNotice&) const = default;
};
using NotificationDictionaryData = EnumMap<NotificationType, bool>;
using NotificationItemPack = EnumMap<ShopPopupOfferType, ItemPackNotice>;

class GameState {
 public:
  // Money of every new wallet.
  static constexpr double s_moneyDefault = 100;
  // Where infinite money is repaired to at load.
  static constexpr double MoneyRepairCeiling = 1E+36;

  GameState();

  // ---- Members, in save-file order -------------------------------------------------------
 private:
  std::string Customer = "C1";  // not saved

 public:
  std::string OldVersion;
  std::string FirstVersion;
  std::string UserDeviceId;
  int appOpenCounts = 0;
  DateTime CurrentPlayingGameDate;
  int Progress = 1;
  int ProgressTemp = 0;
  int BattlePassProgress = 1;
  int BattlePassEventProgress = 1;
  int BattleLimitName = 15;
  std::string BattleMCName = "Player";
  std::string BattleMCFlag = "us";
  int Map = 1;
  int UpgradeSpeed = 0;
  // Seconds since 0001-01-01 of the last frame, on a UTC basis (offline time is measured from it).
  double EndPlayTime = 0;
  double TotalPlayedTime = 0;
  double TotalMoneyEarned = 0;
  double MoneyEarned = 0;
  double OfflineEarningTimeCanClaim = 0;
  double OfflineEarningMoneyCanClaim = 0;
  int machinePunchBestScore = 0;
  int machineHammerBestScore = 0;
  // A machine round's reward from the moment its score is known (saved together with the best
  // score) until it is paid, and the machine's exercise (6 punch, 7 hammer): a start pays what a
  // quit left owed, so the reward is paid once whenever the game is closed.
  double machineRewardUnpaid = 0;
  int machineRewardExercise = 0;
  // The level whose level-up reward was claimed before the level rose (a quit during the gate
  // fight that follows); that level's next level-up pays no reward again. 0 when none.
  int LevelUpRewardClaimed = 0;
  int triviaBestScore = 0;
  int submainBestScore = 0;
  int submainNextRankScore = 0;
  std::vector<int> VipTicketsClaimed;
  std::vector<int> FreeTicketsClaimed;
  std::vector<int> EarningSpeedConstantModifies;
  std::vector<int> EarningSpeedPercentModifies;
  // Written through the task operations below and the save reader (which calls TasksReplaced),
  // so the positions remembered for lookups and TasksRevision stay true.
  std::vector<TaskProperty> Tasks;
  std::vector<UserProperty> Users;
  // Written only through RecordPurchase and ClearPurchaseRecords, which keep the owned-product
  // flags beside it (the save reader re-records what it read).
  std::vector<::Purchasing> Purchasings;
  bool IsRestoredVipTicket = false;
  bool IsRestoredRemoveAds = false;
  bool IsRestoredSubNoAds = false;
  bool IsRestoredSubGoldMembership = false;
  bool IsRestoredDoubleIncomeOffer = false;
  bool IsRestoredCatOffer = false;
  bool IsCatPurchasedThroughGoldMembership = false;
  bool IsDoubleIncomePurchasedThroughGoldMembership = false;
  UserProperties userProperties;
  SubmainProperty Submain{1, 0};
  std::vector<LeaderBoardProfile> lsLeaderBoardProfile;
  bool isShowRating = true;

 private:
  double _startTime = 0;  // not saved: engine time the running payout cycle began (double: no drift in long runs)
  // The payout of a cycle that has run out: out of line, since most frames have none.
  [[gnu::noinline]] void PayCycle();
  bool _ready = true;                // not saved
  ExpCountType _expCount = ExpCountType::WITHOUT_OFFER;  // not saved

 public:
  bool _musicSetting = true;
  bool _soundSetting = true;
  bool _vibrationSetting = true;
  int _rating_open_count = 0;
  bool _isFirstTime = true;
  bool IsShowATT = false;
  // Not saved: (user-property name, value as decimal text).
  engine::Event<std::string, std::string> UserPropertiesUpdate;
  // Not saved: (counts as experience, amount), on every AddMoney.
  engine::Event<bool, double> MoneyAdded;
  // Not saved. The state announces and the sound, haptics, room and screens listen (through
  // StateSubscriptions, once start-up has loaded the state). Each is raised synchronously, so a
  // listener shows the change in the same frame.
  // (switch, on): a setting property was written, or the save manager pushes the loaded ones.
  engine::Event<PlayerSetting, bool> SettingChanged;
  // The new ad-free ticket count.
  engine::Event<int> AdFreeTicketsChanged;
  // The tool now equipped.
  engine::Event<const std::string&> ToolEquipped;
  // The body skin to show: the one now worn, or an outfit's look while it is previewed.
  engine::Event<BodyAvatarType> BodySkinShown;
  // Not saved: reads as gone once this state is destroyed, so a listener that outlives it does not
  // reach into it to remove itself.
  const std::shared_ptr<engine::LifeToken>& Token() const { return lifeToken_.token; }

 private:
  // Each state has its own: a copy gets a fresh token, an assignment keeps the target's.
  struct OwnLifeToken {
    std::shared_ptr<engine::LifeToken> token = std::make_shared<engine::LifeToken>();
    OwnLifeToken() = default;
    OwnLifeToken(const OwnLifeToken&) : OwnLifeToken() {}
    OwnLifeToken& operator=(const OwnLifeToken&) { return *this; }
    ~OwnLifeToken() { token->alive = false; }
  };
  OwnLifeToken lifeToken_;

 private:
  float totalSpeedFactor = 1;  // not saved: payout cycle in seconds

 public:
  std::vector<float> lsPercentDecreaseSpeeds;
  std::vector<int> lsBonusHPs;
  std::vector<int> lsBonusDamages;
  std::vector<std::string> lsSkinModels;
  int TimeVIPShowInSession = 0;
  bool IsFirstBossClear = false;
  std::vector<int> VipTicketsEventClaimed;
  std::vector<int> FreeTicketsEventClaimed;
  DateTime timeEndBattlePass;
  bool IntroPopupShowed = false;
  int TotalTimeBattlePassOpened = 0;
  std::vector<int> lsEventAdsCounts;
  bool IsFirstTimeAlertEditNameProfile = true;
  DateTime startTimeWatchFreeRWAds;
  int countRWAdsFreeForRemoveAds = 0;
  bool IsNoAdsSubscriptionPurchased = false;
  bool IsGotFreeTrial = false;
  int NumberOfSubscriptionPurchased = 0;
  DateTime ReceiveSubscriptionRenewalsReward;
  bool IsCanReceiveSubscriptionRenewalsReward = false;
  bool IsHasReceiveSubscriptionRenewalsReward = false;
  bool IsGoldMembershipSubscriptionPurchased = false;
  int NumberOfGoldMembershipPurchased = 0;
  DateTime GoldMembershipPurchasedDay;
  DateTime LastDayReceiveGoldDailyReward;
  DateTime EndDayCanReceiveGoldDailyReward;
  std::string CurrentEquipItem = "20-MeatLeg_2_2";
  int GymBagCount = 0;
  int EquipmentItemBuy = 1;
  // Written through the equipment operations below, a record's UpdateItemAddOn and the save reader,
  // which move EquipmentItemProperty::AddOnGeneration (the income keeps its bonus sum on it).
  std::vector<EquipmentItemProperty> EquipmentItems;
  std::string CurrentEquipOutfit = "Default";
  std::vector<OutfitItemProperty> OutfitItems;
  bool IsShopDiscordBtnClicked = false;
  DateTime LastStartAdsTimerTimeRush;
  DateTime LastStartAdsTimerCoinPack;
  DateTime LastPlayTime;
  bool IsCoinPackAdsReady = false;
  bool IsTimeRushAdsReady = false;
  int AdsCooldownDurationTimeRush = 0;
  int AdsCooldownDurationCoinPack = 0;
  bool ActiveStarterPack = false;
  DateTime ActiveStarterPackTime;
  DateTime EndTimeOfStarterPack;
  int IntroPopupShowAfterOfflinePopupID = 1;
  int AppOpenAdCountPerDay = 0;
  DateTime NextTimeAvailableForShowAppOpenAd;
  std::vector<::Purchasing> IAPFirstTimePurchased;
  bool IsStartDailyReward = false;
  bool IsShowDailyRewardRemind = false;
  DateTime StartTimeDailyReward;
  std::vector<int> DaysReceiveReward;
  ProgressionPackProperties ProgressionPacks;
  DateTime DailyMissionStartTime;
  int DailyMissionCount = 1;
  ::CurrentDailyMission CurrentDailyMission;
  std::vector<std::string> CompletedDailyMissionID;
  NotificationDictionaryData notificationDictionaryData;
  NotificationItemPack notiItemPack;
  bool isShopStarterPackShowed = false;
  DateTime TournamentNotificationDateLastTime;
  bool IsFirstDailyTournament = true;
  bool IsVipTicketShowed = false;
  bool IsVipTicketActived = false;
  bool IsCatOfferShowed = false;
  bool IsCatOfferActived = false;
  int CatOfferTrialCountPerDay = 0;
  BodyAvatarType CurrentBodyAvatarType = BodyAvatarType::DEFAULT;
  BodyAvatarType PreviousBodyAvatarType = BodyAvatarType::DEFAULT;
  int PassedTutorialBossesCount = 0;
  // Written through the tutorial operations below and the save reader, which keep the answers
  // remembered for IsTutorialFinished true.
  std::vector<std::string> FinishedNewTutorial;
  std::vector<int> CountFTUEStep_4;

 private:
  float baseSpeedFactor = 0;  // not saved

 public:
  // ---- Properties over the settings fields (not saved themselves) --------------------------
  bool MusicSetting() const { return _musicSetting; }
  void SetMusicSetting(bool value);
  bool SoundSetting() const { return _soundSetting; }
  void SetSoundSetting(bool value);
  bool VibrationSetting() const { return _vibrationSetting; }
  void SetVibrationSetting(bool value);
  int RatingOpenCount() const { return _rating_open_count; }
  void SetRatingOpenCount(int value) { _rating_open_count = value; }
  bool IsFirstTime() const { return _isFirstTime; }
  void SetIsFirstTime(bool value) { _isFirstTime = value; }
  void ExpCount(ExpCountType value) { _expCount = value; }
  const std::string& CurrentCustomer() const { return Customer; }

  // ---- Load repairs ------------------------------------------------------------------------
  // After every load, with the running app version.
  void Init(const std::string& version);
  // Makes every wallet's money finite: NaN becomes 0, +-Infinity 1E+36 or 0. Returns how many
  // wallets were repaired.
  // Levels and maps far beyond any table keep room for "the next one" (Progress + 1, Map + 1), so
  // a damaged save never overflows them; returns how many were repaired.
  int RepairLevelAndMap();
  int RepairWalletMoney();
  // A generator's level and upgrades held to 0..MaxLevel and 0 up (a negative count overflows the
  // rows' arithmetic); each repair logged, the number returned.
  int RepairTasks();
  // Once the equipment table is loaded: every owned item's level held to 1..the table's highest
  // and its add-ons to the table's range for it (0 up to the table's largest for an item the
  // table lacks), each repair logged; the number of items repaired.
  int RepairEquipment();
  // Seconds since EndPlayTime on a UTC basis, never negative.
  double OfflineSecondsSinceEndPlay() const;
  // Now as stored in EndPlayTime.
  static double NowEndPlaySeconds();
  void UpdateLeaderBoard(int index, std::optional<LeaderBoardProfile> profile);
  std::string GetNewestCustomerUnlocked() const;
  void SetCustomer(const std::string& customer);

  // ---- Money, wallets and the payout cycle ---------------------------------------------------
  int GetIndexByID(const std::string& customer) const;
  UserProperty* GetUserProperty();
  UserProperty* GetUserProperty(const std::string& customer);
  double GetMoney() const {
    const int index = CurrentUserIndex();
    return index < 0 ? 0 : Users[static_cast<std::size_t>(index)].Money;
  }
  // A non-finite value is refused (logged); the money stays.
  void SetMoney(double value);
  // Negative to spend. A non-finite amount, or one whose sum is not finite, is refused (logged).
  void AddMoney(double value, bool addExp, bool anim = false);
  void AddExp(double value);
  int GetCoin() const {
    const int index = CurrentUserIndex();
    return index < 0 ? 0 : Users[static_cast<std::size_t>(index)].Gem;
  }
  void AddCoin(int coinValue);
  int GetAdFreeTicket() const;
  void AddAdFreeTicket(int adFreeTicketValue);
  void SetSpeed(float baseSpeed, float totalSpeed);
  float BaseSpeedFactor() const { return baseSpeedFactor; }
  float TotalSpeedFactor() const { return totalSpeedFactor; }
  double BaseIncome() const;
  int EarningSpeedConstantModifiesSum() const;
  double EarningSpeedPercentModifiesSum() const;
  float TotalIncomeAddonPercent() const { return AddOnSums().income; }
  float TotalSpeedAddonPercent() const { return AddOnSums().speed; }
  std::pair<float, float> GetTotalEquipmentAddOn() const;
  int GetEquipmentCount() const { return static_cast<int>(EquipmentItems.size()); }
  float GetPetAddOnPercentFactor() const;
  double TotalMoneyPerSecond() const;
  bool IsTotalMoneyPerSecondAvailable() const { return TotalMoneyPerSecond() > 0; }
  // The top bars' multiplier badge.
  using Multiplier = IncomeMultiplier;
  Multiplier GetMultiplier() const;
  // "x2", "x1.2", "x2.4"; empty when the badge is not shown.
  static std::string MultiplierText(const Multiplier& multiplier);
  std::pair<bool, std::string> GetMultiplierValue() const;
  // Per frame: end-of-play time, play time, and at most one payout.
  void Update();

  // ---- Generator task records --------------------------------------------------------------
  int GetIndexByID(const std::string& customer, const std::string& id) const;
  int GetTaskLevel(const std::string& customer, const std::string& id) const;
  int GetTaskLevel(const std::string& id) const;
  int GetTaskExp(const std::string& customer, const std::string& id) const;
  void UpdateTask(const std::string& customer, const std::string& id, int level, int exp);
  // Creates a missing record at level 0 first, so the result is always the stored level.
  int IncreaseTaskLevel(const std::string& customer, const std::string& id);
  void ResetTaskExp(const std::string& customer, const std::string& id);
  void IncreaseTaskExp(const std::string& customer, const std::string& id);
  void IncreaseTaskExpCustom(const std::string& customer, const std::string& id, int increaseAmount);
  // Moves on with every change to the task records or the current customer (the task operations,
  // SetCustomer, Reset, the save reader) and never repeats, not even in another state: a reader
  // may keep what it read from the records while the number stays.
  std::uint64_t TasksRevision() const { return tasksRevision_.value; }
  // For a writer that replaced Tasks as a whole.
  void TasksReplaced() {
    recentTasksFor_ = kNoTasksRemembered;
    tasksRevision_.Next();
  }

  // ---- Purchase records and shop notices -----------------------------------------------------
  // The one way a purchase record is added: the record's product becomes owned.
  void RecordPurchase(::Purchasing record);
  // The one way records are removed: those `which` selects (only the first with `firstOnly`);
  // the owned-product flags are worked out again from what is left. Returns how many went.
  std::size_t ClearPurchaseRecords(const std::function<bool(const ::Purchasing&)>& which, bool firstOnly = false);
  void Purchasing(const std::string& productID, const std::string& packId, const std::string& receipt);
  void Purchasing(IAPItem iapType, const std::string& receipt);
  void ClearPurchasedData(IAPItem iapItem);
  bool HasPurchasing(const std::string& productID) const;
  bool NoAdsPurchased() const;
  bool VipTicketPurchased() const;
  // Asked several times a frame (the income, its booster and badge, the cat): read inline.
  bool DoubleIncomePurchased() const { return Owns(IAPItem::IAP_DOUBLE_INCOME); }
  bool CatOfferPurchased() const { return Owns(IAPItem::IAP_CAT_OFFER); }
  bool NoAnyRemoveAdsPurchased() const;
  void ResetNoAdsSubIAPStatus();
  void RegisterIAPFirstTimePurchase(const std::string& packId, const std::string& receipt);
  bool IsIAPFirstTimePurchaseBonusValid(const std::string& packId) const;
  void UpdateIAPFirstTimePurchaseRecordIfNeeded();
  bool IsHasAnyIAPShopNotice() const;
  bool IsHasAnyItemPackNotice() const;
  void CheckTournamentDailyNotice();

  // ---- Tutorials ---------------------------------------------------------------------------
  // Asked many times a frame: the answer remembered for the list as it stands is read here.
  bool IsTutorialFinished(NewTutorialName name) const {
    const std::size_t bit = static_cast<std::size_t>(name);  // under 256: the names are 8-bit
    if (finishedFor_ == FinishedNewTutorial.size() && finishedData_ == FinishedNewTutorial.data() && finishedKnown_[bit])
      return finishedFlags_[bit];
    return WorkOutTutorialFinished(name);
  }
  void SaveTutorialProgress(NewTutorialName name, std::function<void()> finishSaveTutorial = nullptr);
  bool IsAllNewTutorialFinish() const { return IsTutorialFinished(NewTutorialName::SubmainTutorial); }
  bool IsTutorialManualTapFinish() const { return IsTutorialFinished(NewTutorialName::ManualSpeedUpTutorial); }
  bool IsTutorialAutoTapFinished() const {
    return IsTutorialFinished(NewTutorialName::AutoSpeedUpTutorial) ||
           IsTutorialFinished(NewTutorialName::AutoSpeedUpTutorial_2);
  }
  // The last finished tutorial; nothing when none is finished or the last entry names none.
  std::optional<NewTutorialName> LatestStepNewTutorial() const;
  void ClearAllNewTutorialList() {
    FinishedNewTutorial.clear();
    ForgetFinishedTutorials();
  }
  // For a writer that replaced FinishedNewTutorial as a whole.
  void ForgetFinishedTutorials() const { finishedKnown_.reset(); }
  void ClearNewTutorial(NewTutorialName name);
  bool IsFinishFTUEStep(int stepIndex) const;
  bool IsTutorialViewed() const;
  TutorialStates LastViewedTutorial() const;
  bool IsTutorialIDViewed(TutorialStates state) const;
  bool IsFinishBeginningTutorial() const;

  // ---- Battle-pass rewards -----------------------------------------------------------------
  void ClaimVipTicket(int id);
  void ClaimFreeTicket(int id);
  void ClaimVipTicketEvent(int id);
  void ClaimFreeTicketEvent(int id);
  bool isClaimVipTicket(int id) const;
  bool isClaimFreeTicket(int id) const;
  bool isClaimVipTicketEvent(int id) const;
  bool isClaimFreeTicketEvent(int id) const;
  void EarningSpeedUpConstant(int value) { EarningSpeedConstantModifies.push_back(value); }
  void EarningSpeedUpPercent(int value) { EarningSpeedPercentModifies.push_back(value); }
  void AddDecreasePercentSpeed(float value) { lsPercentDecreaseSpeeds.push_back(value); }
  void AddHPPlayer(int value) { lsBonusHPs.push_back(value); }
  void AddDamagePlayer(int value) { lsBonusDamages.push_back(value); }
  int GetBonusHPPlayer() const;
  int GetBonusDamagePlayer() const;
  void AddNewModel(const std::string& name) { lsSkinModels.push_back(name); }

  // ---- Equipment ---------------------------------------------------------------------------
  bool HasEquipmentItem(int id) const { return GetEquipmentItem(id) != nullptr; }
  EquipmentItemProperty* GetEquipmentItem(int id);
  const EquipmentItemProperty* GetEquipmentItem(int id) const;
  void AddNewEquipmentItem(int id, int currentLevel, float incomeAddOn, float speedAddOn);
  void SortEquipmentDB();
  void EquipEquipmentItem(const std::string& accessory);
  void ClearEquipmentOwned();

  // ---- Outfits and body type -----------------------------------------------------------------
  // Appends a record with an outfit row's ID, Name and Thumbnail (no duplicate check).
  OutfitItemProperty& AddNewOutfitItem(const OutfitSet& row);
  OutfitItemProperty& AddNewOutfitItem(int id, const std::string& name, const std::string& thumbnail);
  OutfitItemProperty* GetOutfitData(int id);
  bool IsOwnedOutfit(int id) const;
  void UpdateCharacterBodySkinType(BodyAvatarType bodyType, bool isReturnPrevious);
  void SetOutfitEquipping();
  void ResetCharacterBodySkinType();
  static BodyAvatarType GetBodyTypeWithOutfit(int id);
  void UpdateCharacterBodySkinWithOutfit(int id);
  void ReviewCharacterBodySkinType(int outfitID);
  // The outfit name worn with a body type.
  static std::string OutfitNameOf(BodyAvatarType type);

  // ---- Analytics counters ----------------------------------------------------------------------
  void IncreaseFullAdsShown();
  void IncreaseRWInstantIncomeShown();
  void IncreaseRWDoubleMoneyShown();
  void IncreasePreAttShown();
  void SetAttApproved(int value);

  // ---- Progression reset -------------------------------------------------------------------
  // Keeps wallets, settings, tutorials, leaderboards, daily features and the records of permanent
  // purchases and subscriptions; the worn outfit, body type and tool go with the owned lists.
  void Reset();

 private:
  static std::string ProductIdOf(IAPItem item);
  bool Owns(IAPItem item) const { return owned_.test(static_cast<std::size_t>(item)); }
  // The product a record is for: its pack id, else (records that kept none) its product id.
  static std::optional<IAPItem> ProductOf(const ::Purchasing& record);
  // Kept with Purchasings: a product owned has at least one record. Looked up every frame, so
  // never worked out from the records there.
  std::bitset<32> owned_;
  // Positions of the task records found last, tried before a search: income per second asks for
  // the same two records several times a frame. They hold while Tasks keeps the size they were
  // found at (records are only appended or cleared) and are checked against the names asked for.
  static constexpr std::size_t kNoTasksRemembered = static_cast<std::size_t>(-1);
  // A copy keeps its source's number (same records); whatever is moved from takes a new one.
  struct Revision {
    std::uint64_t value = Fresh();
    Revision() = default;
    Revision(const Revision&) = default;
    Revision& operator=(const Revision&) = default;
    Revision(Revision&& other) noexcept : value(other.value) { other.Next(); }
    Revision& operator=(Revision&& other) noexcept {
      value = other.value;
      other.Next();
      return *this;
    }
    void Next() { value = Fresh(); }
    static std::uint64_t Fresh() {
      static std::atomic<std::uint64_t> last{0};
      return ++last;
    }
  };
  Revision tasksRevision_;
  mutable std::array<int, 2> recentTasks_{};
  mutable std::size_t recentTasksFor_ = kNoTasksRemembered;
  mutable std::size_t recentTasksNext_ = 0;
  // GetIndexByID(Customer), asked several times a frame (money, diamonds, tickets, tutorial steps):
  // the position found last is kept while the wallets' storage and count and TasksRevision (which
  // moves with the customer and every save read) are those it was found at, and its name is
  // checked. A wallet's name is never written in place.
  int CurrentUserIndex() const {
    const UserRead& r = currentUser_;
    if (r.index >= 0 && r.revision == tasksRevision_.value && r.data == Users.data() && r.size == Users.size() &&
        SameShortName(Users[static_cast<std::size_t>(r.index)].Name, Customer))
      return r.index;
    return FindCurrentUserIndex();
  }
  // The search behind CurrentUserIndex, and the position kept from it.
  int FindCurrentUserIndex() const;
  struct UserRead {
    std::uint64_t revision = 0;
    const UserProperty* data = nullptr;
    std::size_t size = 0;
    int index = -1;
  };
  mutable UserRead currentUser_;
  // IsTutorialFinished's answers, asked several times a frame once many tutorials are done: kept
  // per name while FinishedNewTutorial keeps the size and storage they were worked out on.
  bool WorkOutTutorialFinished(NewTutorialName name) const;
  mutable std::bitset<256> finishedKnown_, finishedFlags_;
  mutable std::size_t finishedFor_ = 0;
  mutable const std::string* finishedData_ = nullptr;
  // The owned records' income and speed bonus sums (every income question and every training
  // cycle adds them up): kept while the records' storage, count and
  // EquipmentItemProperty::AddOnGeneration are those they were taken at.
  struct AddOnSum {
    std::uint64_t generation = 0;
    const EquipmentItemProperty* data = nullptr;
    std::size_t size = 0;
    float income = 0;
    float speed = 0;
  };
  mutable AddOnSum addOns_;
  const AddOnSum& AddOnSums() const {
    const AddOnSum& k = addOns_;
    if (k.generation == EquipmentItemProperty::AddOnGeneration() && k.data == EquipmentItems.data() &&
        k.size == EquipmentItems.size())
      return k;
    return WorkOutAddOnSums();
  }
  [[gnu::noinline]] const AddOnSum& WorkOutAddOnSums() const;
  void RaiseUserProperty(const char* name, int value);
  // Saves at once when this is the state the save manager holds.
  void SaveNow();
};
