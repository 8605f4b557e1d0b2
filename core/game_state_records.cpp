// GameState: generator records, purchase records and notices, tutorials, battle-pass rewards,
// equipment, outfits and body type, analytics counters and the progression reset.
#include <algorithm>
#include <numeric>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/outfit_database.h"
#include "core/short_names.h"
#include "engine/math.h"
#include "shop/iap_manager.h"

namespace {

// Linear search by ==, used here for claimed reward ids, tutorial states and product ids; an empty
// list gives false.
template <typename T> bool Contains(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Checking before the append keeps each id in the list at most once, so claiming the same reward
// twice changes nothing.
void AppendOnce(std::vector<int>& list, int id) {
  if (!Contains(list, id)) list.push_back(id);
}

constexpr const char* kDefaultTool = "20-MeatLeg_2_2";

}  // namespace

// ---- Generator task records ----------------------------------------------------------------

int GameState::GetIndexByID(const std::string& customer, const std::string& id) const {
  // A record matches only when both its id and its customer agree under SameShortName, so the same
  // generator id can exist once per customer.
  const auto is = [&](const TaskProperty& task) { return SameShortName(task.ID, id) && SameShortName(task.Customer, customer); };
  // The remembered indices are used only while the list has the size they were taken at. That
  // keeps them in range, and testing the names again means a record replaced in place gives a
  // miss, not a wrong answer.
  if (recentTasksFor_ == Tasks.size()) {
    for (const int i : recentTasks_)
      if (is(Tasks[static_cast<std::size_t>(i)])) return i;
  } else {
    // Forgetting the size matters when the scan below finds nothing: if the list went from 5 to 6
    // records and back to 5, the old slots would otherwise count as current again.
    recentTasksFor_ = kNoTasksRemembered;
  }
  for (std::size_t i = 0; i < Tasks.size(); ++i)
    if (is(Tasks[i])) {
      // The first record of a name counts; a later duplicate is never remembered.
      if (recentTasksFor_ != Tasks.size()) {
        // The first hit after a size change goes into every slot, so no slot keeps an index from
        // the old list. If index 2 is found first, all slots hold 2 until later hits replace them
        // one by one.
        recentTasks_.fill(static_cast<int>(i));
        recentTasksFor_ = Tasks.size();
      }
      // The slots form a ring: each scanned hit overwrites the next one in turn, and the remainder
      // keeps the running counter inside the array.
      recentTasks_[recentTasksNext_++ % recentTasks_.size()] = static_cast<int>(i);
      return static_cast<int>(i);
    }
  return -1;
}

int GameState::GetTaskLevel(const std::string& customer, const std::string& id) const {
  const int index = GetIndexByID(customer, id);
  // An unknown generator reads as level 0. The cap is applied on reading because UpdateTask stores
  // the level it is given without limiting it.
  return index < 0 ? 0 : std::min(Tasks[static_cast<std::size_t>(index)].Level, TaskProperty::MaxLevel);
}

int GameState::GetTaskLevel(const std::string& id) const { return GetTaskLevel(Customer, id); }

int GameState::GetTaskExp(const std::string& customer, const std::string& id) const {
  const int index = GetIndexByID(customer, id);
  return index < 0 ? 0 : Tasks[static_cast<std::size_t>(index)].Exp;
}

// Sets the level of a record or creates it. The exp argument counts only for a new record; for an
// existing one it is ignored.
void GameState::UpdateTask(const std::string& customer, const std::string& id, int level, int exp) {
  tasksRevision_.Next();
  const int index = GetIndexByID(customer, id);
  if (index < 0) {
    // The id goes before the customer here, the reverse of this method's own parameters. Both are
    // strings, so the compiler would not notice a swap.
    Tasks.emplace_back(id, customer, level, exp);
    return;
  }
  Tasks[static_cast<std::size_t>(index)].Level = level;  // the experience is kept
}

int GameState::IncreaseTaskLevel(const std::string& customer, const std::string& id) {
  tasksRevision_.Next();
  // A missing generator is first created at level 0, so its first increase returns 1.
  if (GetIndexByID(customer, id) < 0) UpdateTask(customer, id, 0, 0);
  // The index is looked up again, and the reference taken only now, because the append in
  // UpdateTask can move the whole list in memory.
  TaskProperty& task = Tasks[static_cast<std::size_t>(GetIndexByID(customer, id))];
  // At MaxLevel a further increase changes nothing, and a stored level above the cap is brought
  // down to it.
  task.Level = std::min(task.Level + 1, TaskProperty::MaxLevel);
  return task.Level;
}

void GameState::ResetTaskExp(const std::string& customer, const std::string& id) {
  tasksRevision_.Next();
  const int index = GetIndexByID(customer, id);
  if (index >= 0) Tasks[static_cast<std::size_t>(index)].Exp = 0;
}

void GameState::IncreaseTaskExp(const std::string& customer, const std::string& id) {
  IncreaseTaskExpCustom(customer, id, 1);
}

// Unlike IncreaseTaskLevel, this creates no record: experience for an unknown generator is
// dropped, though the revision still moves on.
void GameState::IncreaseTaskExpCustom(const std::string& customer, const std::string& id, int increaseAmount) {
  tasksRevision_.Next();
  const int index = GetIndexByID(customer, id);
  if (index >= 0) {
    int& exp = Tasks[static_cast<std::size_t>(index)].Exp;
    // A saturating sum stops at the limit of int, where a plain + would overflow, which is
    // undefined behaviour for signed numbers.
    exp = engine::mathf::SaturatingAdd(exp, increaseAmount);
  }
}

// ---- Purchase records --------------------------------------------------------------------------

std::string GameState::ProductIdOf(IAPItem item) {
  // Without a running store the built-in default ids are used, so purchase records can be matched
  // before the store exists.
  const IAPManager* store = IAPManager::Instance();
  return store ? store->GetProductId(item) : DefaultProductId(item);
}

// Finds which shop item a record stands for. The pack id decides if it parses; otherwise the
// product id is compared with that of each item. The loop relies on the shop items being
// consecutive enum values from the first coin pack to the gold membership, and the first match
// wins. An unrecognised record gives nullopt.
std::optional<IAPItem> GameState::ProductOf(const ::Purchasing& record) {
  if (const auto item = ParseIAPItem(record.PackID)) return item;
  for (int i = static_cast<int>(IAPItem::IAP_COIN_PACK_1); i <= static_cast<int>(IAPItem::IAP_GOLD_MEMBERSHIP); ++i)
    if (ProductIdOf(static_cast<IAPItem>(i)) == record.ProductID) return static_cast<IAPItem>(i);
  return std::nullopt;
}

void GameState::RecordPurchase(::Purchasing record) {
  // The owned_ bit must be set before the record is moved into the list, since the move may leave
  // its strings empty. A record of an unknown product is still stored, only without a bit.
  if (const auto item = ProductOf(record)) owned_.set(static_cast<std::size_t>(*item));
  Purchasings.push_back(std::move(record));
}

// Removes the first matching record or all of them and returns how many went. Any removal of
// purchase records has to refresh owned_, which is derived from the list.
std::size_t GameState::ClearPurchaseRecords(const std::function<bool(const ::Purchasing&)>& which, bool firstOnly) {
  std::size_t removed = 0;
  if (firstOnly) {
    const auto it = std::find_if(Purchasings.begin(), Purchasings.end(), which);
    if (it != Purchasings.end()) {
      Purchasings.erase(it);
      removed = 1;
    }
  } else {
    removed = std::erase_if(Purchasings, which);
  }
  // The bits are rebuilt from the remaining records instead of clearing one, because an item can
  // have several. With two records of one item and firstOnly set, one goes and the item still
  // counts as owned.
  owned_.reset();
  for (const ::Purchasing& record : Purchasings)
    if (const auto item = ProductOf(record)) owned_.set(static_cast<std::size_t>(*item));
  return removed;
}

void GameState::Purchasing(const std::string& productID, const std::string& packId, const std::string& receipt) {
  // The leading :: is needed because inside the class the plain name Purchasing means this method,
  // not the record type.
  RecordPurchase(::Purchasing(productID, packId, receipt));
}

// Records a purchase by shop item, writing the enum name as its pack id, which is what ProductOf
// and ClearPurchasedData look for. The six items in the switch also raise their own restored flag;
// the overload taking strings raises none.
void GameState::Purchasing(IAPItem iapType, const std::string& receipt) {
  RecordPurchase(::Purchasing(ProductIdOf(iapType), std::string(ToString(iapType)), receipt));
  switch (iapType) {
    case IAPItem::IAP_REMOVE_ADS: IsRestoredRemoveAds = true; break;
    case IAPItem::IAP_VIP_TICKET: IsRestoredVipTicket = true; break;
    case IAPItem::IAP_DOUBLE_INCOME: IsRestoredDoubleIncomeOffer = true; break;
    case IAPItem::IAP_CAT_OFFER: IsRestoredCatOffer = true; break;
    case IAPItem::IAP_SUBSCRIPTION: IsRestoredSubNoAds = true; break;
    case IAPItem::IAP_GOLD_MEMBERSHIP: IsRestoredSubGoldMembership = true; break;
    default: break;
  }
}

void GameState::ClearPurchasedData(IAPItem iapItem) {
  const std::string_view name = ToString(iapItem);
  // Only the first record with this pack id goes, so an item bought twice needs two calls before
  // it stops counting as owned.
  ClearPurchaseRecords([&](const ::Purchasing& p) { return p.PackID == name; }, true);
}

bool GameState::HasPurchasing(const std::string& productID) const {
  return std::any_of(Purchasings.begin(), Purchasings.end(),
                     [&](const ::Purchasing& p) { return p.ProductID == productID; });
}

bool GameState::NoAdsPurchased() const { return Owns(IAPItem::IAP_REMOVE_ADS); }
bool GameState::VipTicketPurchased() const { return Owns(IAPItem::IAP_VIP_TICKET); }

// True only when none of the three ad-removing sources holds: the one-time product, the no-ads
// subscription and the gold membership. The VIP ticket plays no part.
bool GameState::NoAnyRemoveAdsPurchased() const {
  return !NoAdsPurchased() && !IsNoAdsSubscriptionPurchased && !IsGoldMembershipSubscriptionPurchased;
}

// Clears only the no-ads subscription's state; the purchase records and the gold membership flag
// stay as they are.
void GameState::ResetNoAdsSubIAPStatus() {
  IsNoAdsSubscriptionPurchased = false;
  NumberOfSubscriptionPurchased = 0;
  IsCanReceiveSubscriptionRenewalsReward = false;
  IsHasReceiveSubscriptionRenewalsReward = false;
}

void GameState::RegisterIAPFirstTimePurchase(const std::string& packId, const std::string& receipt) {
  // A pack is registered once. Later purchases of it return here, so the list holds the first
  // receipt.
  if (!IsIAPFirstTimePurchaseBonusValid(packId)) return;
  IAPFirstTimePurchased.emplace_back(ProductIdOf(IAPManager::GetIapType(packId)), packId, receipt);
}

// The bonus is open as long as no first-purchase record carries this pack id.
bool GameState::IsIAPFirstTimePurchaseBonusValid(const std::string& packId) const {
  return std::none_of(IAPFirstTimePurchased.begin(), IAPFirstTimePurchased.end(),
                      [&](const ::Purchasing& p) { return p.PackID == packId; });
}

// Fills in the pack id of first-purchase records that hold only a product id. Without it the bonus
// check, which compares pack ids alone, would not see them and would offer the bonus again.
void GameState::UpdateIAPFirstTimePurchaseRecordIfNeeded() {
  const GameManager* gm = GameManager::Instance();
  if (!gm || !gm->GameIAPManager) return;
  if (IAPFirstTimePurchased.empty()) return;
  const IAPManager* store = IAPManager::Instance();
  for (::Purchasing& record : IAPFirstTimePurchased) {
    if (!record.PackID.empty()) continue;
    // With no shared store instance a temporary manager does the lookup. Records that already have
    // a pack id were skipped above.
    record.PackID = store ? store->GetPackIdWithProductId(record.ProductID) : IAPManager().GetPackIdWithProductId(record.ProductID);
  }
  // The save follows whenever the list is not empty, even if no record had to be filled in.
  SaveNow();
}

// ---- Shop and tournament notices -----------------------------------------------------------------

bool GameState::IsHasAnyIAPShopNotice() const {
  // A tab with no entry in the dictionary counts as having no notice.
  for (NotificationType type : {NotificationType::Shop_SpecialTab, NotificationType::Shop_ItemsTab,
                                NotificationType::Shop_AdsSkipTab, NotificationType::Shop_MoneyTab})
    if (notificationDictionaryData.GetOr(type, false)) return true;
  return false;
}

bool GameState::IsHasAnyItemPackNotice() const {
  for (ShopPopupOfferType type : {ShopPopupOfferType::IAP_EPIC_PACK, ShopPopupOfferType::IAP_EPIC_PACK_SALE,
                                  ShopPopupOfferType::IAP_LEGENDARY_PACK, ShopPopupOfferType::IAP_LEGENDARY_PACK_SALE}) {
    const ItemPackNotice* notice = notiItemPack.Find(type);
    // A pack counts while Item1 is set and Item2 is not; one such pack is enough, and a pack
    // without an entry is passed over.
    if (notice && notice->Item1 && !notice->Item2) return true;
  }
  return false;
}

void GameState::CheckTournamentDailyNotice() {
  // Compared as instants, so a date read back in another zone or kind counts the same.
  const DateTime now = DateTime::Now();
  // The wait is a rolling 24 hours, not a calendar day. After a notice at 20:00, a check at 19:00
  // the next day (23 hours) does nothing and one at 20:00 raises it. The stored date moves only
  // when the notice is raised, so frequent checks do not push it back.
  if ((now.ToUniversalTime() - TournamentNotificationDateLastTime.ToUniversalTime()).TotalHours() < 24) return;
  IsFirstDailyTournament = true;
  TournamentNotificationDateLastTime = now;
}

// ---- Tutorials -------------------------------------------------------------------------------

bool GameState::WorkOutTutorialFinished(NewTutorialName name) const {
  // A changed size or storage address shows that the list was altered. Removing one name and
  // adding another can leave both the same, which is why the methods that edit the list also call
  // ForgetFinishedTutorials.
  if (finishedFor_ != FinishedNewTutorial.size() || finishedData_ != FinishedNewTutorial.data()) {
    finishedKnown_.reset();
    finishedFor_ = FinishedNewTutorial.size();
    finishedData_ = FinishedNewTutorial.data();
  }
  const std::size_t bit = static_cast<std::size_t>(name);
  if (finishedKnown_.test(bit)) return finishedFlags_.test(bit);
  const std::string_view wanted = ToString(name);
  const bool finished = std::any_of(FinishedNewTutorial.begin(), FinishedNewTutorial.end(),
                                    [&](const std::string& entry) { return entry == wanted; });
  finishedKnown_.set(bit);
  // A negative answer is remembered too, and writing the bit either way replaces a flag left from
  // before the last reset.
  finishedFlags_.set(bit, finished);
  return finished;
}

void GameState::SaveTutorialProgress(NewTutorialName name, std::function<void()> finishSaveTutorial) {
  // A tutorial that is already finished ends the call here, so the callback does not run a second
  // time and nothing is saved.
  if (IsTutorialFinished(name)) return;
  FinishedNewTutorial.emplace_back(ToString(name));
  ForgetFinishedTutorials();
  // The callback runs after the name is recorded and before the save, so it sees the tutorial as
  // finished and its own changes to the state are saved as well.
  if (finishSaveTutorial) finishSaveTutorial();
  SaveNow();
}

std::optional<NewTutorialName> GameState::LatestStepNewTutorial() const {
  if (FinishedNewTutorial.empty()) return std::nullopt;
  // Names are appended as tutorials finish, so the last entry is the latest step.
  return ParseNewTutorialName(FinishedNewTutorial.back());
}

void GameState::ClearNewTutorial(NewTutorialName name) {
  // Removes every entry of this name. Unlike SaveTutorialProgress, this method does not save.
  std::erase(FinishedNewTutorial, std::string(ToString(name)));
  ForgetFinishedTutorials();
}

bool GameState::IsFinishFTUEStep(int stepIndex) const { return Contains(CountFTUEStep_4, stepIndex); }

bool GameState::IsTutorialViewed() const { return IsTutorialIDViewed(TutorialStates::EndTutorial); }

TutorialStates GameState::LastViewedTutorial() const {
  const int index = CurrentUserIndex();
  // A negative index means there is no current user; it must be tested before the list is indexed,
  // and an empty list before back() is called.
  if (index < 0 || Users[static_cast<std::size_t>(index)].TutorialViewed.empty()) return TutorialStates::EMPTY;
  return Users[static_cast<std::size_t>(index)].TutorialViewed.back();
}

bool GameState::IsTutorialIDViewed(TutorialStates state) const {
  const int index = CurrentUserIndex();
  return index >= 0 && Contains(Users[static_cast<std::size_t>(index)].TutorialViewed, state);
}

bool GameState::IsFinishBeginningTutorial() const {
  // Both are plain reads: the remembered tutorial answer first spares the wallet's scan.
  return IsTutorialManualTapFinish() || IsTutorialIDViewed(TutorialStates::S9);
}

// ---- Battle-pass rewards -----------------------------------------------------------------------

void GameState::ClaimVipTicket(int id) { AppendOnce(VipTicketsClaimed, id); }
void GameState::ClaimFreeTicket(int id) { AppendOnce(FreeTicketsClaimed, id); }
void GameState::ClaimVipTicketEvent(int id) { AppendOnce(VipTicketsEventClaimed, id); }
void GameState::ClaimFreeTicketEvent(int id) { AppendOnce(FreeTicketsEventClaimed, id); }
bool GameState::isClaimVipTicket(int id) const { return Contains(VipTicketsClaimed, id); }
bool GameState::isClaimFreeTicket(int id) const { return Contains(FreeTicketsClaimed, id); }
bool GameState::isClaimVipTicketEvent(int id) const { return Contains(VipTicketsEventClaimed, id); }
bool GameState::isClaimFreeTicketEvent(int id) const { return Contains(FreeTicketsEventClaimed, id); }
// An empty list gives 0, and the int start value makes the running total an int.
int GameState::GetBonusHPPlayer() const { return std::accumulate(lsBonusHPs.begin(), lsBonusHPs.end(), 0); }
int GameState::GetBonusDamagePlayer() const { return std::accumulate(lsBonusDamages.begin(), lsBonusDamages.end(), 0); }

// ---- Equipment -------------------------------------------------------------------------------------

EquipmentItemProperty* GameState::GetEquipmentItem(int id) {
  // The pointer returned leads into the vector, so it must not be kept across adding, sorting or
  // clearing equipment.
  for (EquipmentItemProperty& item : EquipmentItems)
    if (item.ID == id) return &item;
  return nullptr;
}

const EquipmentItemProperty* GameState::GetEquipmentItem(int id) const {
  // The other overload only reads the list, so the cast lets both share one search without
  // changing the state.
  return const_cast<GameState*>(this)->GetEquipmentItem(id);
}

void GameState::AddNewEquipmentItem(int id, int currentLevel, float incomeAddOn, float speedAddOn) {
  // An owned id is left untouched, so the level and add-ons passed for it are ignored.
  if (HasEquipmentItem(id)) return;
  EquipmentItems.emplace_back(id, currentLevel, incomeAddOn, speedAddOn);
  SortEquipmentDB();
}

void GameState::SortEquipmentDB() {
  EquipmentItemProperty::AddOnsChanged();  // the sum's order of additions moves with the records
  // Highest id first: 3, 0, 7 becomes 7, 3, 0. Records change places, so a pointer from
  // GetEquipmentItem may then show another item.
  std::stable_sort(EquipmentItems.begin(), EquipmentItems.end(),
                   [](const EquipmentItemProperty& a, const EquipmentItemProperty& b) { return a.ID > b.ID; });
}

void GameState::EquipEquipmentItem(const std::string& accessory) {
  // The name is stored before the event, so listeners that read the state see the new tool.
  // Ownership is not checked here.
  CurrentEquipItem = accessory;
  ToolEquipped.Invoke(accessory);
}

void GameState::ClearEquipmentOwned() {
  // The item with id 0 is kept, whereas Reset empties the list completely.
  std::erase_if(EquipmentItems, [](const EquipmentItemProperty& item) { return item.ID != 0; });
  EquipmentItemProperty::AddOnsChanged();
  EquipmentItemBuy = 1;
  EquipEquipmentItem(kDefaultTool);
}

// ---- Outfits and body type ---------------------------------------------------------------------------

OutfitItemProperty& GameState::AddNewOutfitItem(const OutfitSet& row) {
  return AddNewOutfitItem(row.ID, row.Name, row.Thumbnail);
}

OutfitItemProperty& GameState::AddNewOutfitItem(int id, const std::string& name, const std::string& thumbnail) {
  OutfitItems.push_back(OutfitItemProperty{id, name, thumbnail});
  // The reference holds only until the list next grows or is cleared. No check is made for an id
  // that is already owned.
  return OutfitItems.back();
}

OutfitItemProperty* GameState::GetOutfitData(int id) {
  for (OutfitItemProperty& outfit : OutfitItems)
    if (outfit.ID == id) return &outfit;
  return nullptr;
}

bool GameState::IsOwnedOutfit(int id) const {
  return std::any_of(OutfitItems.begin(), OutfitItems.end(), [&](const OutfitItemProperty& o) { return o.ID == id; });
}

// Gives the name stored as the worn outfit. Body types without a case, NONE among them, give
// "Default".
std::string GameState::OutfitNameOf(BodyAvatarType type) {
  switch (type) {
    case BodyAvatarType::MIDAS: return "The Midas";
    case BodyAvatarType::BRUTE: {
      // The outfit screens compare names, so this one comes from the outfit table's row 2.
      const auto row = OutfitDatabase::GetOutfitItem(2);
      // The fixed name is used only when the table has no such row.
      return row ? row->Name : "The Brute";
    }
    case BodyAvatarType::PIRATE: return "Caribbean Pirate";
    case BodyAvatarType::SPARTA_WARRIOR: return "Sparta Warrior";
    case BodyAvatarType::ARABIAN_KNIGHT: return "Arabian Knight";
    case BodyAvatarType::NINJA: return "The Ninja";
    case BodyAvatarType::SHAOLIN_MONK: return "Shaolin Monk";
    case BodyAvatarType::TITAN: return "The Titan";
    default: return "Default";
  }
}

// Switches the body type and remembers the one before, or goes back from MIDAS. From BRUTE, a call
// with MIDAS and false makes MIDAS current and BRUTE previous; a call with BRUTE and true then
// restores BRUTE and sets previous to NONE.
void GameState::UpdateCharacterBodySkinType(BodyAvatarType bodyType, bool isReturnPrevious) {
  if (isReturnPrevious) {
    // Going back works only while MIDAS is still worn. If the player has since changed to NINJA,
    // NINJA stays and only the remembered type is cleared.
    if (CurrentBodyAvatarType == BodyAvatarType::MIDAS && bodyType != BodyAvatarType::NONE &&
        bodyType != BodyAvatarType::MIDAS)
      CurrentBodyAvatarType = bodyType;
    PreviousBodyAvatarType = BodyAvatarType::NONE;
  } else if (bodyType != CurrentBodyAvatarType) {
    PreviousBodyAvatarType = CurrentBodyAvatarType;
    CurrentBodyAvatarType = bodyType;
  }
  // The outfit name is derived from the body type, so it is refreshed after the change and before
  // listeners are told. Both steps run even if the type stayed the same.
  SetOutfitEquipping();
  BodySkinShown.Invoke(CurrentBodyAvatarType);
}

void GameState::SetOutfitEquipping() { CurrentEquipOutfit = OutfitNameOf(CurrentBodyAvatarType); }

// Passing the current type changes neither stored type; it refreshes the outfit name and announces
// the worn body again, for instance after ReviewCharacterBodySkinType.
void GameState::ResetCharacterBodySkinType() { UpdateCharacterBodySkinType(CurrentBodyAvatarType, false); }

BodyAvatarType GameState::GetBodyTypeWithOutfit(int id) {
  // Outfit ids 1 to 8 are used directly as enum values, so the two numberings must stay aligned.
  // Others, such as 0 or 9, give DEFAULT.
  return id >= 1 && id <= 8 ? static_cast<BodyAvatarType>(id) : BodyAvatarType::DEFAULT;
}

void GameState::UpdateCharacterBodySkinWithOutfit(int id) { UpdateCharacterBodySkinType(GetBodyTypeWithOutfit(id), false); }

void GameState::ReviewCharacterBodySkinType(int outfitID) {
  // A preview only: listeners show the body, but the worn type and the outfit name are not
  // changed.
  BodySkinShown.Invoke(GetBodyTypeWithOutfit(outfitID));
}

// ---- Analytics counters ------------------------------------------------------------------------------

void GameState::RaiseUserProperty(const char* name, int value) { UserPropertiesUpdate.Invoke(name, std::to_string(value)); }

// The counter is raised before it is sent, so the first showing reports one more than the stored
// value.
void GameState::IncreaseFullAdsShown() { RaiseUserProperty("full_ads_shown", ++userProperties.FullAdsShown); }
void GameState::IncreaseRWInstantIncomeShown() {
  RaiseUserProperty("rw_instant_income_shown", ++userProperties.RWInstantIncomeShown);
}
void GameState::IncreaseRWDoubleMoneyShown() {
  RaiseUserProperty("rw_double_money_shown", ++userProperties.RWDoubleMoneyShown);
}
void GameState::IncreasePreAttShown() { RaiseUserProperty("pre_att_shown", ++userProperties.PreAttShown); }
// The assignment stores the value and also yields it as the argument, so the kept and the reported
// number agree.
void GameState::SetAttApproved(int value) { RaiseUserProperty("att_approved", userProperties.AttApproved = value); }

// ---- Progression reset --------------------------------------------------------------------------------

namespace {

// A record of a product bought once and owned for good (permanent products and subscriptions).
// Records from versions that kept no pack id are recognised by their product id.
bool IsLastingPurchase(const Purchasing& record, const std::vector<std::string>& lastingProductIds) {
  // A pack id that parses settles the question; the product ids are consulted only when it does
  // not.
  if (const auto item = ParseIAPItem(record.PackID)) return IsPermanentOrSubscription(*item);
  return Contains(lastingProductIds, record.ProductID);
}

}  // namespace

// Puts progress, generators, claimed rewards, equipment and outfits back to their start.
// Purchasings is not touched, so the owned_ bits stay correct without a rebuild. Reset itself does
// not call SaveNow.
void GameState::Reset() {
  appOpenCounts = 0;
  Map = 1;
  Progress = 1;
  ProgressTemp = 0;
  BattlePassProgress = 1;
  BattlePassEventProgress = 1;
  MoneyEarned = 0;
  EndPlayTime = NowEndPlaySeconds();
  UpgradeSpeed = 0;
  Customer = GetNewestCustomerUnlocked();
  Tasks.clear();
  TasksReplaced();

  // Every purchase record stays: the lasting ones keep their effect, and each record's transaction
  // keeps the store from granting that purchase a second time. Only the first-purchase bonuses of
  // the packs come back.
  std::vector<std::string> lastingIds;
  // The product ids are gathered once, before the records are tested. The range relies on the enum
  // order placing the lasting products from IAP_REMOVE_ADS to the end.
  for (int i = static_cast<int>(IAPItem::IAP_REMOVE_ADS); i <= static_cast<int>(IAPItem::IAP_GOLD_MEMBERSHIP); ++i)
    lastingIds.push_back(ProductIdOf(static_cast<IAPItem>(i)));
  const auto notLasting = [&](const ::Purchasing& p) { return !IsLastingPurchase(p, lastingIds); };
  std::erase_if(IAPFirstTimePurchased, notLasting);

  VipTicketsClaimed.clear();
  FreeTicketsClaimed.clear();
  EarningSpeedConstantModifies.clear();
  EarningSpeedPercentModifies.clear();
  VipTicketsEventClaimed.clear();
  FreeTicketsEventClaimed.clear();
  EquipmentItems.clear();
  EquipmentItemProperty::AddOnsChanged();
  _rating_open_count = 0;
  OutfitItems.clear();
  EquipmentItemBuy = 1;

  // What is worn goes with the owned lists, so the state never wears what it does not own.
  CurrentBodyAvatarType = BodyAvatarType::DEFAULT;
  PreviousBodyAvatarType = BodyAvatarType::DEFAULT;
  // The name comes from CurrentBodyAvatarType, so this has to follow the assignment above.
  SetOutfitEquipping();
  EquipEquipmentItem(kDefaultTool);
  // Listeners are told of the body last, when the lists and the worn outfit already agree.
  BodySkinShown.Invoke(CurrentBodyAvatarType);
}
