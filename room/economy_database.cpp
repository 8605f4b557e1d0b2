/*
 * Runs one upgradeable generator: a tap is checked against the progress limit, the balance rule
 * and the level cap, then paid for with money or a rewarded ad. Bought steps and levels are
 * written to the player state and read back through a small cache keyed by its task revision.
 * Money changes refresh only the buy look, from answers that Buy keeps until one of their inputs
 * moves. The table row has to be loaded through InitWith first, since without it a tap buys
 * nothing.
 */
#include "room/economy_database.h"

#include <algorithm>
#include <cstdio>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/hb_asset_loader.h"
#include "engine/animation.h"
#include "progression/daily_mission_manager.h"
#include "progression/game_tutorial_manager.h"
#include "room/economy_item.h"
#include "room/game_room_manager.h"
#include "room/head_menu.h"
#include "room/trigger_is_revamp_point.h"
#include "services/game_analytics_manager.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"

namespace {
// Customer returns a reference, so its fallback has to outlive the call.
const std::string kNoCustomer;
}

GameState* _EconomyDatabase::State() const { return GameManager::CurrentState(); }

const std::string& _EconomyDatabase::Customer() const {
  const GameState* state = State();
  return state ? state->CurrentCustomer() : kNoCustomer;
}

void _EconomyDatabase::Start() {
  room = GameRoomManager::Instance();
  economy = GetComponent<EconomyItem>();
  // Rows start before start-up has loaded the state: the looks follow money from the load on.
  state_.WhenLoaded([this](GameState& state) {
    // The row is looked up at each event instead of being captured; UpdateUIBuy accepts a null
    // one.
    state_.Listen(state, &GameState::MoneyAdded, [this](bool, double) { UpdateUIBuy(Row()); });
  });
}

void _EconomyDatabase::OnDestroy() {
  state_.Reset();
}

void _EconomyDatabase::InitWith(std::shared_ptr<Dataset> (*getRow)(const std::string&, int)) {
  SetDataset(getRow(Customer(), Level()));
  GameState* state = State();
  // Only a record that reads zero for both level and steps is written, so saved progress is not
  // overwritten.
  if (state && state->GetTaskLevel(Customer(), _id) == 0 && state->GetTaskExp(Customer(), _id) == 0)
    state->UpdateTask(Customer(), _id, 0, 0);
  if (!economy) economy = GetComponent<EconomyItem>();
  if (EconomyItem* row = economy.Get()) {
    // The row keeps this action, so it captures Refs and checks the generator on each tap instead
    // of holding raw pointers.
    engine::Ref<_EconomyDatabase> self(this);
    engine::Ref<EconomyItem> rowRef(row);
    row->Set([self, rowRef] {
      if (_EconomyDatabase* me = self.Get()) me->ButtonClicked(me->_id, rowRef.Get());
    });
  }
}

void _EconomyDatabase::UpdateDatabase() {
  Init();
  if (_dataset) UpdateDatabaseEconomy();
}

void _EconomyDatabase::UpdateDatabaseEconomy() {
  if (economy || GetComponent<EconomyItem>()) UpdateUI(_id, false);
}

// Level and steps are refreshed together, so the two numbers come from the same revision. The
// state's address is part of the key because another state could carry an equal revision.
const _EconomyDatabase::TaskRead& _EconomyDatabase::ReadTask(const GameState& state) const {
  if (task_.state != &state || task_.revision != state.TasksRevision())
    task_ = {&state, state.TasksRevision(), state.GetTaskLevel(state.CurrentCustomer(), _id),
             state.GetTaskExp(state.CurrentCustomer(), _id)};
  return task_;
}

// With a game manager but no state the level is 0, not 1.
int _EconomyDatabase::Level() const {
  const GameState* state = State();
  if (!GameManager::Instance()) return 1;
  return state ? ReadTask(*state).level : 0;
}

int _EconomyDatabase::Exp() const {
  const GameState* state = State();
  return state ? ReadTask(*state).exp : 0;
}

float _EconomyDatabase::ExpPercent() const {
  if (!_dataset) return 0;
  const int steps = _dataset->GetInfoDatabase().Exp;
  // A table row without steps counts as a full bar rather than a division by zero.
  if (steps <= 0) return 1;
  // The casts come before the division: 2 of 5 steps gives 0.4, where integer division would give
  // 0.
  return static_cast<float>(Exp()) / static_cast<float>(steps);
}

int _EconomyDatabase::ExpDifference() const { return _dataset ? std::max(0, _dataset->GetInfoDatabase().Exp - Exp()) : 0; }

// With 5 steps on the level, 3 bought and an ad reward of 3, the offer is min(2, 3) = 2. Without
// an ads manager it is 0.
int _EconomyDatabase::GetLevelRewardOffer() const {
  const GameAdsManager* ads = GameAdsManager::Instance();
  return std::min(ExpDifference(), ads ? ads->rewardOfferEconomyAds : 0);
}

double _EconomyDatabase::StepCost() const { return _dataset ? _dataset->GetCostDatabase(Exp()) : 0; }

double _EconomyDatabase::MoneyPerSecond() const {
  if (!_dataset || !_dataset->IncomeSupport()) return 0;
  return _dataset->GetIncomeDatabase(Exp());
}

// Prices are indexed by steps already bought: with 2 bought, Cost(3) adds the prices at 2, 3 and
// 4.
double _EconomyDatabase::Cost(int levelIndex) const {
  if (!_dataset || levelIndex <= 0) return 0;
  double sum = 0;
  for (int i = 0; i < levelIndex; ++i) sum += _dataset->GetCostDatabase(Exp() + i);
  return sum;
}

// With a threshold of 2 and a lowest level of 4, level 5 may upgrade (1 < 2) and level 6 may not.
// The subtraction is done in long long so it cannot overflow int.
bool _EconomyDatabase::AllowUpgradeWithDependency(int minLevel) const {
  return static_cast<long long>(Level()) - minLevel < m_levelThresholdAllowApgrade;
}

// The cap needs every step of the level bought and the stored level one below MaxLevel: stored
// level 4 meets a MaxLevel of 5. A tap compares with the current progress row and counts a missing
// row as capped; otherwise the previous progress row is used and a missing one means not capped.
bool _EconomyDatabase::IsMaxUpgrade(bool clicked) const {
  if (!_dataset || Exp() < _dataset->GetInfoDatabase().Exp) return false;
  const GameState* state = State();
  const int progress = state ? state->Progress : 1;
  const int map = state ? state->Map : 1;
  if (clicked) {
    const LevelSet* current = MainDatabase::LevelRowOf(Customer(), map, progress);
    return !current || current->MaxLevel == Level() + 1;
  }
  const LevelSet* previous = MainDatabase::LevelRowOf(Customer(), map, progress - 1);
  return previous && previous->MaxLevel == Level() + 1;
}

// Filling the bar and levelling up are separate purchases. On a level with 5 steps, calls at 0 to
// 4 add a step, and the call at 5 raises the level and returns the steps to 0.
void _EconomyDatabase::IncreaseTaskExp() {
  GameState* state = State();
  if (!state || !_dataset) return;
  if (Exp() < _dataset->GetInfoDatabase().Exp) {
    state->IncreaseTaskExp(Customer(), _id);
    return;
  }
  // The record must hold the new level before LevelUpGenerator runs, because InitWith picks the
  // table row by Level().
  const int level = state->IncreaseTaskLevel(Customer(), _id);
  state->ResetTaskExp(Customer(), _id);
  LevelUpGenerator(level);
}

void _EconomyDatabase::LevelUpGenerator(int /*index*/) {
  Init();
  UpdateDatabaseEconomy();
  UpdateFx();
}

void _EconomyDatabase::ButtonClicked(const std::string& id, EconomyItem* item) {
  GameState* state = State();
  if (!state || !room) room = GameRoomManager::Instance();
  if (!state || !room) return;
  // Cleared ahead of the refusals below, so LastTapUpgraded does not report an earlier success.
  isUpgrade = false;
  if (state->Progress >= 100) {
    MenuManager* hub = MenuManager::Instance();
    if (!alertMaxGameLevel && HBAssetLoader::Instance() && hub)
      alertMaxGameLevel = HBAssetLoader::Instance()->LoadPopupObject("alertMaxGameLevel", hub->popupTransform ? &hub->popupTransform->transform() : &hub->transform());
    if (alertMaxGameLevel) alertMaxGameLevel->SetActive(true);
    return;
  }
  min = room->MinGenerator();
  // The balance rule is tested before the level cap, so a generator that breaks both gets the hint
  // naming the lowest generator.
  if (min && !AllowUpgradeWithDependency(min->Level())) {
    UpgradeEffect(UpgradeState::LIMIT_ECONOMY_LEVEL, min->ID());
    return;
  }
  if (IsMaxUpgrade(true)) {
    UpgradeEffect(UpgradeState::LIMIT_CHARACTER_LEVEL, id);
    return;
  }
  if (_dataset && _dataset->CostSupport()) {
    const double money = state->GetMoney();
    // Read before IncreaseTaskExp moves Exp(), so the charge and the reported cost are the same
    // price.
    const double cost = StepCost();
    if (money >= cost) {
      state->AddMoney(-cost, true, false);
      if (HeadMenu* bar = HeadMenu::Instance()) bar->UpdateMoneyTxtUI(false);
      IncreaseTaskExp();
      isUpgrade = true;
      UpgradeClicked(cost);
    } else if (item && item->IsOfferAdState()) {
      // The row or generator may be gone when the ad ends, so both callbacks recheck their Refs.
      // They do the refresh themselves, since isUpgrade stays false on this path.
      engine::Ref<_EconomyDatabase> self(this);
      engine::Ref<EconomyItem> rowRef(item);
      IncreaseTaskExp_OfferAds(
          [self, rowRef] {
            _EconomyDatabase* me = self.Get();
            if (!me) return;
            // Dropped before UpdateUI, which passes the row's offer state into the next offer
            // decision.
            if (EconomyItem* row = rowRef.Get()) row->SetOfferAdState(false);
            me->UpdateUI(me->_id, true);
            me->ISAdsCall();
            if (GameRoomManager* r = GameRoomManager::Instance()) r->TurnOffAllEconomyHolding();
          },
          [self, rowRef] {
            // No reward: the row is refreshed as it stands, with no upgrade effect and no interstitial.
            _EconomyDatabase* me = self.Get();
            if (!me) return;
            if (EconomyItem* row = rowRef.Get()) row->SetOfferAdState(false);
            me->UpdateUI(me->_id, false);
            if (GameRoomManager* r = GameRoomManager::Instance()) r->TurnOffAllEconomyHolding();
          });
    }
  }
  if (!isUpgrade) {
    if (item) item->NotEnoughMoney();
    return;
  }
  if (item) item->PlayUpgradeAnim();
  UpdateUI(id, true);
  room->UpdateIncomeSpeed(0);
  PlayFx("Upgrade");
  if (MenuManager* hub = MenuManager::Instance()) hub->DisplayBalanceBar(true);
  ISAdsCall();
  GameTutorialManager* tutorial = GameTutorialManager::Instance();
  if (tutorial && !state->IsTutorialFinished(NewTutorialName::UpgradeTapTutorial)) tutorial->CountIncreaseEconomyUpgrade(id);
  if (state->IsFinishFTUEStep(54) && !state->IsFinishFTUEStep(55))
    if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) analytics->FTUE_Events(55);
}

// `type` matters only for the balance hint, where it is the ID of the lowest generator, not of the
// tapped one.
void _EconomyDatabase::UpgradeEffect(UpgradeState state, const std::string& type) {
  MenuManager* hub = MenuManager::Instance();
  if (!hub) return;
  switch (state) {
    case UpgradeState::LIMIT_ECONOMY_LEVEL: hub->UpgradeEffectState("Upgrade " + type + " to balance your body"); break;
    case UpgradeState::LIMIT_CHARACTER_LEVEL: hub->UpgradeEffectState("Need to Level Up character"); break;
    case UpgradeState::OUT_MONEY: return;
  }
  hub->DisplayBalanceBar(true);
}

void _EconomyDatabase::IncreaseTaskExp_OfferAds(std::function<void()> callback, std::function<void()> failed) {
  GameAnalyticsManager* analytics = GameAnalyticsManager::Instance();
  GameAdsManager* ads = GameAdsManager::Instance();
  if (analytics) {
    analytics->VideoAdOfferClickEvent("power_weight", "main_gameplay");
    if (ads && ads->IsRewardedReady())
      analytics->VideoAdShowReadyEvent("power_weight", "main_gameplay");
    else
      analytics->VideoAdShowNotReadyEvent("power_weight", "main_gameplay");
  }
  // Readiness above only selects the analytics event; the video is requested either way. Without
  // an ads manager `failed` runs at once, before this method returns.
  if (!ads) {
    if (failed) failed();
    return;
  }
  engine::Ref<_EconomyDatabase> self(this);
  ads->ShowRewardedVideo(
      [self, callback] {
        _EconomyDatabase* me = self.Get();
        if (!me) return;
        if (GameAnalyticsManager* a = GameAnalyticsManager::Instance())
          a->VideoAdRewardDeliveredEvent("power_weight", "main_gameplay");
        if (MainMenu* screen = MainMenu::Instance()) screen->SetOfferAdsRW();
        // The offer is worked out at delivery, so steps bought since the tap shrink it and the
        // level's last step is still not passed.
        if (GameState* state = me->State()) state->IncreaseTaskExpCustom(me->Customer(), me->_id, me->GetLevelRewardOffer());
        if (callback) callback();
      },
      std::move(failed));
}

void _EconomyDatabase::ISAdsCall() {
  const GameState* state = State();
  // Only an upgrade that lands on exactly 3 steps qualifies; an ad reward going from 2 to 4 skips
  // it.
  if (!state || Exp() != 3 || !state->IsTutorialFinished(NewTutorialName::EconomyHoldingTutorial)) return;
  if (GameRoomManager* r = GameRoomManager::Instance())
    r->PlayISWithCheck(TriggerISRevampPoint::economy_upgrade, 0.2f, nullptr,
                       [] { if (GameRoomManager* rr = GameRoomManager::Instance()) rr->TurnOffAllEconomyHolding(); });
}

void _EconomyDatabase::UpgradeClicked(double cost) {
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance()) {
    std::string lower = _id;
    // The unsigned char parameter keeps negative char values out of tolower, where they would be
    // undefined.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    analytics->GeneratorTap(lower, Level() + 1, cost);
  }
  if (DailyMissionManager* missions = DailyMissionManager::Instance())
    missions->CheckingUpdateMissionProgress(_id == "Power" ? DailyMissionType::UPGRADE_POWER : DailyMissionType::UPGRADE_WEIGHT);
}

void _EconomyDatabase::UpdateUI(const std::string& id, bool clicked) {
  if (!_dataset) return;
  EconomyItem* row = economy ? economy.Get() : GetComponent<EconomyItem>();
  const float amount = ExpPercent();
  const double cost = StepCost();
  if (clicked && row && row->ItemBtn())
    if (MenuManager* hub = MenuManager::Instance()) hub->DisplayEconomyUpgradeEffect(row->ItemBtn()->transform().position(), nullptr);
  const InfoDatabase& info = _dataset->GetInfoDatabase();
  const std::string progress =
      "Level " + std::to_string(info.ID) + " (" + std::to_string(Exp()) + "/" + std::to_string(info.Exp) + ")";
  (void)id;
  if (!row) return;
  // Without a room the generator is compared with itself, a difference of 0, so the default
  // threshold does not block it.
  const int lowest = room ? room->MinGeneratorLevel() : Level();
  row->Set(info, !AllowUpgradeWithDependency(lowest), cost, progress, amount, clicked);
  UpdateUIBuy(row);
}

// Whatever Buy comes to read must be listed here too, or it will go on returning an answer based
// on the old value.
template <typename At> bool _EconomyDatabase::VisitBuyInputs(BuyInputs& k, At&& at) const {
  const GameManager* manager = GameManager::Instance();
  const GameState* state = manager ? manager->GameState : nullptr;
  if (!at(k.manager, manager) || !at(k.state, state)) return false;
  if (!at(k.tasks, state ? state->TasksRevision() : 0) || !at(k.progress, state ? state->Progress : 0) ||
      !at(k.map, state ? state->Map : 0))
    return false;
  if (!at(k.levelTables, MainDatabase::LevelTablesRevision()) || !at(k.generators, IncomeGeneration()) ||
      !at(k.dataset, _dataset.get()) || !at(k.threshold, m_levelThresholdAllowApgrade))
    return false;
  const GameRoomManager* r = room.Get();
  if (!at(k.room, r)) return false;
  if (r) {
    const auto& all = r->economyDatabases;
    if (all.size() > k.slot.size()) return false;
    if (!at(k.slots, all.data()) || !at(k.slotCount, all.size())) return false;
    // The array's address and size would not reveal a generator replaced in place, so the entries
    // are compared as well.
    for (std::size_t i = 0; i < all.size(); ++i)
      if (!at(k.slot[i], all[i].Get())) return false;
  }
  const GameAdsManager* ads = GameAdsManager::Instance();
  return at(k.ads, ads) && at(k.adsReward, ads ? ads->rewardOfferEconomyAds : 0);
}

const _EconomyDatabase::BuyAnswers& _EconomyDatabase::Buy() {
  // Every payout asks: the kept answers are checked in place.
  const auto same = [](const auto& kept, const auto& value) { return kept == value; };
  if (buy_.known && VisitBuyInputs(buy_.inputs, same)) return buy_;
  buy_.inputs = {};
  buy_.known = VisitBuyInputs(buy_.inputs, [](auto& kept, const auto& value) {
    kept = value;
    return true;
  });
  // A generator without a table row is treated as capped, which keeps its button from looking
  // buyable.
  buy_.max = !_dataset || IsMaxUpgrade(true);
  // At the cap the cost, balance and reward fields keep older values, so callers must test `max`
  // first.
  if (buy_.max) return buy_;
  buy_.cost = StepCost();
  const int lowest = room ? room->MinGeneratorLevel() : Level();
  buy_.allowed = AllowUpgradeWithDependency(lowest);
  buy_.reward = GetLevelRewardOffer();
  return buy_;
}

void _EconomyDatabase::UpdateUIBuy(EconomyItem* row) {
  if (!row) return;
  const BuyAnswers& buy = Buy();
  if (buy.max) {
    row->SetInteractable(false, true, false, 0);
    row->SetEnoughMoney(true, true);
    return;
  }
  const GameState* state = State();
  const double money = state ? state->GetMoney() : 0;
  const double cost = buy.cost;
  const bool allowed = buy.allowed;
  // With money 100, cost 80 and the balance rule refusing, `enough` is true but `interactable`
  // false, and the row gets the limit look instead of a price.
  const bool enough = money >= cost;
  const bool interactable = enough && allowed;
  bool offer = false;
  // While the row is held no offer is made, so money running out during a hold does not turn the
  // button into an ad.
  if (!row->Holding)
    if (MainMenu* screen = MainMenu::Instance())
      offer = screen->CheckCanOfferAdsStatus(cost, money, buy.reward, row->IsOfferAdState());
  // At most payouts nothing the row shows moves: its looks are left as they are.
  if (row->BuyLookHolds(cost, enough, !allowed, interactable, offer)) return;
  row->Set(cost);
  row->SetEnoughMoney(enough, !allowed);
  row->SetInteractable(interactable, !allowed, offer, buy.reward);
}

void _EconomyDatabase::DeactiveHoldUpgrade() {
  if (economy) economy->Holding = false;
}

void _EconomyDatabase::ResetUpgradeIconAnim(bool isActive, bool isRewindAnim) {
  if (!economy || !economy->upgradeableIconArrow) return;
  engine::GameObject& arrow = *economy->upgradeableIconArrow;
  // The rewind flag counts only when hiding; showing the arrow leaves its animation alone.
  if (!isActive && isRewindAnim)
    if (auto* anim = arrow.GetComponent<engine::Animation>()) {
      anim->Rewind();
      anim->Stop();
    }
  arrow.SetActive(isActive);
}
