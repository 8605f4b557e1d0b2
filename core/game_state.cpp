// GameState: the new state, the load repairs, the wallets, the income and the payout cycle.
#include "core/game_state.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "ads/game_ads_manager.h"
#include "core/equipment_database.h"
#include "core/game_manager.h"
#include "core/save_manager.h"
#include "core/short_names.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/math.h"
#include "room/game_room_manager.h"
#include "ui/main_menu.h"

namespace {

constexpr double kMaxMoney = std::numeric_limits<double>::max();

// A sum that overflowed stays at the largest finite amount of its sign.
double FiniteSum(double a, double b) {
  // Two finite amounts can overflow to infinity but never to NaN, so the sign of the sum is enough
  // to pick the limit: 1e308 + 1e308 comes back as about 1.8e308. Both inputs must be finite.
  const double sum = a + b;
  if (std::isfinite(sum)) return sum;
  return sum > 0 ? kMaxMoney : -kMaxMoney;
}

}  // namespace

GameState::GameState() {
  const DateTime now = DateTime::Now();
  EndPlayTime = NowEndPlaySeconds();
  // A day in the past, so a new state starts with no battle pass running.
  timeEndBattlePass = now.AddDays(-1);
  NextTimeAvailableForShowAppOpenAd = now;
  // The loop casts each integer between the two ends back to the enum, so it relies on those
  // enumerators having consecutive values.
  for (int t = static_cast<int>(NotificationType::IAP_RemoveAds); t <= static_cast<int>(NotificationType::Shop_MoneyTab);
       ++t)
    notificationDictionaryData[static_cast<NotificationType>(t)] = true;
  notiItemPack[ShopPopupOfferType::IAP_EPIC_PACK] = {};
  notiItemPack[ShopPopupOfferType::IAP_EPIC_PACK_SALE] = {};
  notiItemPack[ShopPopupOfferType::IAP_LEGENDARY_PACK] = {};
  notiItemPack[ShopPopupOfferType::IAP_LEGENDARY_PACK_SALE] = {};
}

// ---- Settings properties -------------------------------------------------------------------

void GameState::SetMusicSetting(bool value) {
  // The field is written before the event is raised, because listeners run synchronously and may
  // read the setting back. The event is raised even when the value is unchanged.
  _musicSetting = value;
  SettingChanged.Invoke(PlayerSetting::Music, value);
}

void GameState::SetSoundSetting(bool value) {
  _soundSetting = value;
  SettingChanged.Invoke(PlayerSetting::Sound, value);
}

void GameState::SetVibrationSetting(bool value) {
  _vibrationSetting = value;
  SettingChanged.Invoke(PlayerSetting::Vibration, value);
}

// ---- Load repairs --------------------------------------------------------------------------

void GameState::Init(const std::string& version) {
  // Filling both versions on a new state keeps the update check below from firing on a first run.
  if (FirstVersion.empty()) {
    OldVersion = version;
    FirstVersion = version;
  }
  // FirstVersion holds the version that ran last. With "1.0" stored and "1.1" running, OldVersion
  // becomes "1.0" and FirstVersion "1.1", so the next start of "1.1" is no update.
  if (FirstVersion != version) {
    if (GameManager* gm = GameManager::Instance()) gm->IsVersionUpdate = true;
    OldVersion = FirstVersion;
    FirstVersion = version;
  }
  if (engine::Engine* e = engine::Engine::CurrentOrNull()) UserDeviceId = e->platform().device.deviceUniqueIdentifier;
  // The customer stays the same here; the call matters because it adds the wallet when the loaded
  // list has none for that customer.
  SetCustomer(GetNewestCustomerUnlocked());
  if (lsLeaderBoardProfile.empty()) {
    UpdateLeaderBoard(3, std::nullopt);  // the four boards, up to Submain
    timeEndBattlePass = DateTime::Now().AddDays(-1);
  }
  // A shorter list is replaced whole by 24 zeros, so the counts it held are dropped rather than
  // padded.
  if (lsEventAdsCounts.size() < 24) lsEventAdsCounts.assign(24, 0);
}

int GameState::RepairWalletMoney() {
  int repaired = 0;
  // Returns true when the amount had to be changed, which is what lets the wallet loop count and
  // log its repairs.
  const auto repair = [&](double& amount) {
    if (std::isfinite(amount)) return false;
    amount = std::isnan(amount) ? 0 : MoneyRepairCeiling;
    return true;
  };
  for (UserProperty& wallet : Users) {
    if (repair(wallet.Money)) {
      engine::Log::Warning("[SaveManager] Wallet {} held non-finite money; repaired to {}.", wallet.Name, wallet.Money);
      ++repaired;
    }
  }
  // The other money amounts feed the level bar and the offline earnings.
  for (double* amount : {&MoneyEarned, &TotalMoneyEarned, &OfflineEarningMoneyCanClaim, &OfflineEarningTimeCanClaim}) {
    // These four amounts are repaired without a log line and are left out of the returned count,
    // which covers wallets alone.
    if (std::isnan(*amount)) *amount = 0;
    repair(*amount);
  }
  return repaired;
}

int GameState::RepairLevelAndMap() {
  // One below the int maximum: a value held to 2147483646 can still be raised by one without
  // overflowing.
  constexpr int kTop = std::numeric_limits<int>::max() - 1;
  int repaired = 0;
  for (int* value : {&Progress, &Map}) {
    if (*value <= kTop) continue;
    *value = kTop;
    ++repaired;
  }
  return repaired;
}

int GameState::RepairTasks() {
  int repaired = 0;
  for (TaskProperty& task : Tasks) {
    const int level = std::clamp(task.Level, 0, TaskProperty::MaxLevel), exp = std::max(task.Exp, 0);
    if (level == task.Level && exp == task.Exp) continue;
    engine::Log::Warning("[SaveManager] Generator {} of {}: level {} and upgrades {} held to {} and {}.", task.ID,
                         task.Customer, task.Level, task.Exp, level, exp);
    task.Level = level;
    task.Exp = exp;
    ++repaired;
  }
  // Readers may keep what they read while TasksRevision stands still, so a repair made in place
  // has to move it. When nothing changed, their copies stay valid.
  if (repaired > 0) TasksReplaced();
  return repaired;
}

int GameState::RepairEquipment() {
  const EquipmentDatabase::RowList& rows = EquipmentDatabase::GetAllEquipmentItems();
  // Without rows the widest values would stay 0 and the add-ons of owned items would be held to 0,
  // so an empty table must leave the items alone.
  if (rows.empty()) return 0;
  float widestIncome = 0, widestSpeed = 0;
  for (const EquipmentDatabase::Row& row : rows)
    if (row) {
      widestIncome = std::max({widestIncome, row->Base_income, row->Max_income});
      widestSpeed = std::max({widestSpeed, row->Base_speed, row->Max_speed});
    }
  // Add-ons worked out level by level may pass the table's end by a rounding; only more counts.
  constexpr float kSlack = 1e-4f;
  // A value within the slack is kept exactly as it is, not snapped to the limit. For a range of
  // 0.1 to 0.5, 0.50005 stays and 0.6 becomes 0.5.
  const auto hold = [](float v, float lo, float hi) { return v < lo - kSlack ? lo : v > hi + kSlack ? hi : v; };
  int repaired = 0;
  for (EquipmentItemProperty& item : EquipmentItems) {
    const EquipmentDatabase::Row row = EquipmentDatabase::GetEquipmentItem(item.ID);
    // The lower bound of 1 keeps the clamp's limits in order even for a row whose highest level is
    // 0. An item the table lacks has no upper level limit.
    const int top = row ? std::max(1, row->Max_level_upgrade) : std::numeric_limits<int>::max();
    const int level = std::clamp(item.CurrentLevel, 1, top);
    // Taking the smaller and the larger of the two columns gives a valid range whichever way round
    // the row lists them.
    const float income = row ? hold(item.CurrentIncomeAddOn, std::min(row->Base_income, row->Max_income),
                                    std::max(row->Base_income, row->Max_income))
                             : hold(item.CurrentIncomeAddOn, 0, widestIncome);
    const float speed = row ? hold(item.CurrentSpeedAddOn, std::min(row->Base_speed, row->Max_speed),
                                   std::max(row->Base_speed, row->Max_speed))
                            : hold(item.CurrentSpeedAddOn, 0, widestSpeed);
    if (level == item.CurrentLevel && income == item.CurrentIncomeAddOn && speed == item.CurrentSpeedAddOn) continue;
    engine::Log::Warning("[SaveManager] Equipment {}: level {}, income {} and speed {} held to the table's {}, {} and {}.",
                         item.ID, item.CurrentLevel, item.CurrentIncomeAddOn, item.CurrentSpeedAddOn, level, income, speed);
    item.CurrentLevel = level;
    // Going through UpdateItemAddOn moves the add-on generation, so the remembered bonus sums are
    // worked out again. Writing the two fields directly would leave the old sums in use.
    item.UpdateItemAddOn(income, speed);
    ++repaired;
  }
  return repaired;
}

double GameState::NowEndPlaySeconds() {
  // The cast makes this a floating-point division, so parts of a second are kept.
  return static_cast<double>(DateTime::UtcNow().Ticks()) / TimeSpan::TicksPerSecond;
}

double GameState::OfflineSecondsSinceEndPlay() const {
  const double seconds = NowEndPlaySeconds() - EndPlayTime;
  // A device clock set back gives a negative difference, and a damaged EndPlayTime may give a
  // non-finite one; both count as no time away.
  return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

void GameState::UpdateLeaderBoard(int index, std::optional<LeaderBoardProfile> profile) {
  if (index < 0) return;
  if (index < static_cast<int>(lsLeaderBoardProfile.size())) {
    // For a board that exists, an empty profile leaves the entry untouched.
    if (profile) lsLeaderBoardProfile[static_cast<std::size_t>(index)] = *profile;
    return;
  }
  while (static_cast<int>(lsLeaderBoardProfile.size()) < index + 1)
    lsLeaderBoardProfile.push_back(LeaderBoardProfile::Default());
}

// The main tables rank the customers once they are loaded; until then (the first Init of every
// run) the choice is the current customer.
std::string GameState::GetNewestCustomerUnlocked() const { return Customer; }

void GameState::SetCustomer(const std::string& customer) {
  // The wallet is added before the customer switches, so the new current customer has one. Growing
  // Users may move its storage, which invalidates wallet pointers handed out earlier.
  if (GetIndexByID(customer) < 0) Users.emplace_back(customer, s_moneyDefault, 0);
  Customer = customer;
  // Moving the revision drops the remembered wallet position and tells readers of the task records
  // that the customer may differ.
  tasksRevision_.Next();
}

// ---- Wallets ---------------------------------------------------------------------------------

int GameState::GetIndexByID(const std::string& customer) const {
  for (std::size_t i = 0; i < Users.size(); ++i)
    if (SameShortName(Users[i].Name, customer)) return static_cast<int>(i);
  return -1;
}

int GameState::FindCurrentUserIndex() const {
  const int index = GetIndexByID(Customer);
  // A miss is searched for again on every question.
  currentUser_ = {tasksRevision_.value, Users.data(), Users.size(), index};
  return index;
}

// The pointer leads into Users and holds only until that list grows or is replaced, so fetch it
// again instead of keeping it. Null when the current customer has no wallet.
UserProperty* GameState::GetUserProperty() {
  const int index = CurrentUserIndex();
  return index < 0 ? nullptr : &Users[static_cast<std::size_t>(index)];
}

UserProperty* GameState::GetUserProperty(const std::string& customer) {
  const int index = GetIndexByID(customer);
  return index < 0 ? nullptr : &Users[static_cast<std::size_t>(index)];
}

// Overwrites the balance without touching the earned totals or raising MoneyAdded, unlike
// AddMoney.
void GameState::SetMoney(double value) {
  UserProperty* wallet = GetUserProperty();
  if (!wallet) return;
  if (!std::isfinite(value)) {
    engine::Log::Error("[GameState] SetMoney refused a non-finite amount ({}).", value);
    return;
  }
  wallet->Money = value;
}

void GameState::AddMoney(double value, bool addExp, bool /*anim*/) {
  UserProperty* wallet = GetUserProperty();
  if (!wallet) return;
  if (!std::isfinite(value)) {
    engine::Log::Error("[GameState] AddMoney refused a non-finite amount ({}).", value);
    return;
  }
  // An overflowing sum is held at the largest finite amount and still goes through; only a
  // non-finite input is refused.
  wallet->Money = FiniteSum(wallet->Money, value);
  // Spending must not lower the lifetime total: AddMoney(-50) takes a wallet from 100 to 50 and
  // leaves TotalMoneyEarned as it was.
  if (value > 0) TotalMoneyEarned = FiniteSum(TotalMoneyEarned, value);
  // Raised last, so listeners see the new balance. MoneyEarned is not changed here; the flag tells
  // listeners whether the amount counts as experience, and offer mode forces it on.
  MoneyAdded.Invoke(addExp || _expCount == ExpCountType::OFFER, value);
}

void GameState::AddExp(double value) {
  if (!std::isfinite(value)) return;
  MoneyEarned = FiniteSum(MoneyEarned, value);
}

void GameState::AddCoin(int coinValue) {
  // Saturating addition stops at the int limits instead of wrapping to the other sign.
  if (UserProperty* wallet = GetUserProperty()) wallet->Gem = engine::mathf::SaturatingAdd(wallet->Gem, coinValue);
  SaveNow();
}

int GameState::GetAdFreeTicket() const {
  const int index = CurrentUserIndex();
  return index < 0 ? 0 : Users[static_cast<std::size_t>(index)].AdFreeTicket;
}

void GameState::AddAdFreeTicket(int adFreeTicketValue) {
  if (UserProperty* wallet = GetUserProperty())
    wallet->AdFreeTicket = engine::mathf::SaturatingAdd(wallet->AdFreeTicket, adFreeTicketValue);
  // The count is read back from the wallet, so listeners get the stored, saturated number, or 0
  // when there is no wallet.
  AdFreeTicketsChanged.Invoke(GetAdFreeTicket());
  SaveNow();
}

void GameState::SaveNow() {
  SaveManager* manager = SaveManager::InstanceOrNull();
  // A copy or a temporary state must not trigger a save, since the manager would write the state
  // it holds and not this one.
  if (manager && manager->State() == this) manager->SaveGame();
}

// ---- Income ----------------------------------------------------------------------------------

void GameState::SetSpeed(float baseSpeed, float totalSpeed) {
  baseSpeedFactor = baseSpeed;
  totalSpeedFactor = totalSpeed;
}

double GameState::BaseIncome() const {
  const GameRoomManager* room = GameRoomManager::Instance();
  return room ? room->TotalMoneyPerSecondByTask() : 0;
}

int GameState::EarningSpeedConstantModifiesSum() const {
  // Summed in a wider type so the additions cannot overflow: two entries of 2000000000 make
  // 4000000000, which is then held to 2147483647.
  long long sum = 0;
  for (int v : EarningSpeedConstantModifies) sum += v;
  return engine::mathf::SaturateToInt(sum);
}

double GameState::EarningSpeedPercentModifiesSum() const {
  double percent = 0;
  for (int v : EarningSpeedPercentModifies) percent += v;
  // The percentages add up before they apply: a base of 200 with entries 10 and 15 gives 200 * 25
  // / 100 = 50.
  return BaseIncome() * percent / 100;
}

const GameState::AddOnSum& GameState::WorkOutAddOnSums() const {
  float income = 0, speed = 0;
  for (const EquipmentItemProperty& item : EquipmentItems) {
    income += item.CurrentIncomeAddOn;
    speed += item.CurrentSpeedAddOn;
  }
  // The sums are stored with the generation, address and count that AddOnSums compares, so a later
  // question is answered without the loop until one of them changes.
  addOns_ = {EquipmentItemProperty::AddOnGeneration(), EquipmentItems.data(), EquipmentItems.size(), income, speed};
  return addOns_;
}

std::pair<float, float> GameState::GetTotalEquipmentAddOn() const {
  // The add-on sums are fractions despite their names; 0.25 is returned as 25.
  return {TotalIncomeAddonPercent() * 100, TotalSpeedAddonPercent() * 100};
}

float GameState::GetPetAddOnPercentFactor() const {
  const GameAdsManager* ads = GameAdsManager::Instance();
  return static_cast<float>(ads ? ads->IncomeSpeedAddOnPercent : 20) / 100.0f;
}

namespace {

bool CatTrialRunning() {
  const MainMenu* menu = MainMenu::Instance();
  return GameManager::Instance() && menu && menu->isUsingCatOfferTrial;
}

}  // namespace

double GameState::TotalMoneyPerSecond() const {
  const GameAdsManager* ads = GameAdsManager::Instance();
  const bool x2 = ads ? ads->IsX2() : DoubleIncomePurchased();
  const double boost = x2 ? 2 : 1;
  const double base = BaseIncome();
  double percent = 0;
  for (int v : EarningSpeedPercentModifies) percent += v;
  // The percentages raise the room's base alone, not the constant bonus. A base of 100 with
  // constant 10 and 20 percent gives 100 + 10 + 20 = 130.
  const double b = base + EarningSpeedConstantModifiesSum() + base * percent / 100;
  const double equipment = EquipmentItems.empty() ? 0 : TotalIncomeAddonPercent();
  const double pet = (CatOfferPurchased() || CatTrialRunning()) ? GetPetAddOnPercentFactor() : 0;
  // Equipment and pet each add a share of b and do not compound. With b at 130, equipment 0.5, pet
  // 0.2 and the doubling on, the result is 2 * (130 + 65 + 26) = 442.
  return boost * (b + b * equipment + b * pet);
}

GameState::Multiplier GameState::GetMultiplier() const {
  const GameRoomManager* room = GameRoomManager::Instance();
  const GameAdsManager* ads = GameAdsManager::Instance();
  Multiplier m;
  // The badge also needs the room's patrol handler before it counts the pet, a condition
  // TotalMoneyPerSecond does not have.
  m.pet = (CatOfferPurchased() || CatTrialRunning()) && room && room->PetPatrolHandler();
  m.boost = ads ? ads->IsX2() : DoubleIncomePurchased();
  if (!m.pet) {
    m.factor = m.boost ? 2 : 1;
    return m;
  }
  // A pet share of 0.2 gives a factor of 1.2, or 2.4 when doubled.
  const double factor = GetPetAddOnPercentFactor() + 1.0;
  m.factor = m.boost ? factor * 2 : factor;
  return m;
}

std::string GameState::MultiplierText(const Multiplier& m) {
  if (m.pet) return fmt::format("x{:.1f}", m.factor);
  if (m.boost) return fmt::format("x{}", 2);
  return {};
}

std::pair<bool, std::string> GameState::GetMultiplierValue() const {
  const Multiplier m = GetMultiplier();
  return {m.Shown(), MultiplierText(m)};
}

void GameState::Update() {
  // Stamped before the ready check, so offline time is measured from the last frame even while
  // payouts are held back.
  EndPlayTime = NowEndPlaySeconds();
  TotalPlayedTime += engine::Time::deltaTime();
  if (!_ready) return;
  const double now = engine::Time::time();
  // Zero means no cycle has begun: the first ready frame starts the clock and pays nothing.
  if (_startTime == 0) {
    _startTime = now;
    return;
  }
  if (now - _startTime >= totalSpeedFactor) PayCycle();
}

void GameState::PayCycle() {
  // The start moves by one cycle length, not to the present, so the remainder carries over. With a
  // 1 second cycle begun at 10.0 and paid at 11.3, the next payout is due at 12.0. After a long
  // frame the missed cycles are paid one per frame.
  _startTime += totalSpeedFactor;
  // The full per-second amount is paid per cycle, whatever its length, so a cycle of 0.5 seconds
  // pays it twice a second.
  AddMoney(TotalMoneyPerSecond(), true, false);
}
