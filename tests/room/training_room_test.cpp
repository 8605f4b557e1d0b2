// The training cycle, the generators and their rows, and the offline earnings, on the shipped table.
#include "support/fake_ad_networks.h"
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <set>
#include <string>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/game_ads_manager.h"
#include "core/culture_info.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "core/save_file_format.h"
#include "engine/animation.h"
#include "engine/engine.h"
#include "room/economy_item.h"
#include "room/game_offline_earning_manager.h"
#include "room/game_room_manager.h"
#include "room/power_database.h"
#include "room/weight_database.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"
#include "support/fixed_income_generator.h"
#include "support/error_line_guard.h"

namespace {

// The shipped table, as the game loads it; expectations are read from its rows.
constexpr const char* kCustomer = "C1";

// Sets up the training room on the shipped table, with a Power and a Weight generator, a shop row
// for each, a fake ad service and the managers they talk to. Tests write task records into the
// state, let the generators load the matching table rows, then tap, run time or ask for sums.
// Several later tests compare a value the room or the state keeps with the same value worked out
// from scratch after every change of an input. The tables are static data, so the destructor
// cleans them up.
class TrainingRoomTest : public ::testing::Test {
 protected:
  TrainingRoomTest() {
    state_.Init("1.0.0");
    const std::optional<std::string> table = engine_.resources().LoadText("C1_A");
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor. The fallback to an empty text lets the construction go on after a
    // failure.
    EXPECT_TRUE(table.has_value());
    EXPECT_TRUE(MainDatabase::LoadDatabase(kCustomer, table.value_or("")));
    // Opened after the table is loaded, so the rows are there before the first component is
    // created.
    engine::BuildScope build;
    gm_ = Add<GameManager>("gm");
    hub_ = Add<MenuManager>("hub");
    ads_ = Add<GameAdsManager>("ads");
    // The fake is created by its member initializer, which runs before this body, so it is set
    // here although it is declared further down.
    ads_->mediationService = fakeAds_;
    screen_ = Add<MainMenu>("screen");
    room_ = Add<GameRoomManager>("room");
    offline_ = Add<GameOfflineEarningManager>("offline");
    power_ = Row<PowerDatabase>("Power", powerRow_);
    weight_ = Row<WeightDatabase>("Weight", weightRow_);
    // Power is slot 0 and Weight slot 1. Tests that add a generator rely on it landing in slot 2.
    room_->economyDatabases = {power_, weight_};
    hint_ = engine::GameObject::Create("UpgradeHint")->AddComponent<engine::Text>();
    hub_->upgradeHintText = hint_;
  }
  // The order matters: the state is attached first, the frame starts the components, and then the
  // generators load the rows for the levels in that state.
  void SetUp() override {
    gm_->GameState = &state_;
    engine_.RunFrames(1);
    power_->UpdateDatabase();
    weight_->UpdateDatabase();
  }
  // The tables belong to MainDatabase and not to the fixture, so without this a changed or
  // reloaded table would reach the next test.
  ~TrainingRoomTest() override { MainDatabase::Cleanup(kCustomer); }

  template <typename T> T* Add(const char* name) { return engine::GameObject::Create(name)->AddComponent<T>(); }
  // Builds one shop row with its generator on the same object and returns the generator; the row
  // comes back through the reference parameter. One button serves both as the first status button
  // and as the row's tap button.
  template <typename T> T* Row(const char* id, EconomyItem*& row) {
    engine::GameObject* go = engine::GameObject::Create(id);
    row = go->AddComponent<EconomyItem>();
    T* generator = go->AddComponent<T>();
    row->_economyDatabase = generator;
    auto* button = engine::GameObject::Create("None", go)->AddComponent<engine::Button>();
    row->m_TaskStatus.push_back(button);
    row->itemBtn = button;
    row->m_Level = engine::GameObject::Create("Level", go)->AddComponent<engine::Text>();
    row->coinIcon = engine::GameObject::Create("CoinIcon", go);
    row->coinJumpEffect = engine::GameObject::Create("CoinJump", go);
    // Starts hidden, so the row begins with no diamond effect showing.
    row->coinJumpEffect->SetActive(false);
    return generator;
  }
  // The saved record keeps its experience on UpdateTask, so the steps are set apart.
  void SetTask(const char* id, int level, int exp) {
    // From level 1 with 2 steps, asking for level 2 with 3 steps goes through (2, 2) and (2, 0) to
    // (2, 3). Without the reset the old steps would be added and give 5.
    state_.UpdateTask(kCustomer, id, level, 0);
    state_.ResetTaskExp(kCustomer, id);
    state_.IncreaseTaskExpCustom(kCustomer, id, exp);
  }
  // Writes both records before either generator reloads, so the generators do not meet a
  // half-changed pair. A test that changes a record through SetTask alone leaves the loaded table
  // rows as they were.
  void SetLevels(int power, int powerExp, int weight, int weightExp) {
    SetTask("Power", power, powerExp);
    SetTask("Weight", weight, weightExp);
    power_->UpdateDatabase();
    weight_->UpdateDatabase();
  }
  // The table row of generator level `level` (the level-th row of the group).
  static const Dataset& PowerRow(int level) {
    // Returns a reference into the loaded table, good until that table is loaded again or cleaned
    // up. A missing row fails the test but still has to return something, hence the static empty
    // row.
    const auto row = MainDatabase::GetPower(kCustomer, level);
    EXPECT_NE(row, nullptr) << "no Power row for level " << level;
    static const Dataset none(InfoDatabase{0, 0}, {}, {});
    return row ? *row : none;
  }
  // The number of steps that fill the bar. One more purchase, priced by the list entry at this
  // index, raises the level, so the cost list is read from 0 up to and including this number.
  static int Steps(const Dataset& row) { return row.GetInfoDatabase().Exp; }
  // Falls back to 0 when the row is missing, which makes the callers' assertions on the cap fail
  // instead of running on with a made-up level.
  int MaxLevelOfCurrentCharacterLevel() const {
    const auto row = MainDatabase::GetLevelInfo(kCustomer, state_.Map, state_.Progress);
    EXPECT_NE(row, nullptr);
    return row ? row->MaxLevel : 0;
  }

  // The state outlives the engine: the scene's objects let go of it when the engine tears down.
  GameState state_;
  engine::Engine engine_;
  GameManager* gm_ = nullptr;
  MenuManager* hub_ = nullptr;
  GameAdsManager* ads_ = nullptr;
  std::shared_ptr<FakeMediationAdsService> fakeAds_ = std::make_shared<FakeMediationAdsService>();
  MainMenu* screen_ = nullptr;
  GameRoomManager* room_ = nullptr;
  GameOfflineEarningManager* offline_ = nullptr;
  PowerDatabase* power_ = nullptr;
  WeightDatabase* weight_ = nullptr;
  EconomyItem* powerRow_ = nullptr;
  EconomyItem* weightRow_ = nullptr;
  engine::Text* hint_ = nullptr;
  // The game manager's start-up runs on in this bare scene and finds no room scene to load.
  ExpectErrorLines startUpInABareScene_{"No room scene for map", "There is no room scene"};
};

// The level gap picks two neighbouring speeds out of 3, 2, 1 and 0.5, and the progress moves
// between them. One behind at half-way gives 3 - 0.5 * (3 - 2) = 2.5; one ahead gives 1 - 0.5 * (1
// - 0.5) = 0.75. At a gap of two or more the result stays at the outer speed whatever the
// progress. A missing other generator counts as balanced.
TEST(IncomeSpeedTable, BaseCycleFromPowerAgainstTheOtherGenerator) {
  struct Case {
    int power;
    std::optional<int> other;
    float t;
    float expected;
  } cases[] = {
      {5, std::nullopt, 0.5f, 1.5f},  // balanced: 2 down to 1
      {5, std::nullopt, 0.0f, 2.0f},  {5, std::nullopt, 1.0f, 1.0f},
      {4, 5, 0.5f, 2.5f},             // one behind: 3 down to 2
      {3, 5, 0.9f, 3.0f},             // two behind
      {6, 5, 0.5f, 0.75f},            // one ahead: 1 down to 0.5
      {7, 5, 0.1f, 0.5f},             // two ahead
      {5, std::nullopt, 7.0f, 1.0f},  // progress past the level is clamped
  };
  // The message prints -1 where there is no other generator.
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(GameRoomManager::ComputeIncomeSpeed(c.power, c.other, c.t, 3, 2, 1, 0.5f), c.expected)
        << c.power << " vs " << (c.other ? *c.other : -1) << " at " << c.t;
}

TEST_F(TrainingRoomTest, TapShortensTheRunningCycleAndTheNormalCycleReturns) {
  const int steps = Steps(PowerRow(1));
  // An odd number of steps would leave the integer half below one half, and the cycle would not be
  // 1.5 s.
  ASSERT_EQ(steps % 2, 0) << "the case wants Power exactly half-way through its level";
  SetLevels(1, steps / 2, 1, 0);  // balanced, Power half-way: 2 s down to 1 s gives 1.5 s
  room_->UpdateIncomeSpeed(0);
  EXPECT_FLOAT_EQ(state_.TotalSpeedFactor(), 1.5f);
  EXPECT_FLOAT_EQ(state_.BaseSpeedFactor(), 1.5f);
  room_->OnTap();
  // The tap multiplies the cycle by 0.2, so 1.5 s becomes 0.3 s. The animation speed is the
  // inverse of that, about 3.33.
  EXPECT_FLOAT_EQ(state_.TotalSpeedFactor(), 1.5f * 0.2f);
  EXPECT_FLOAT_EQ(room_->FinalAnimSpeed(), 1 / (1.5f * 0.2f));
  // The cycle already running is cut as well, not just the ones after it.
  EXPECT_FLOAT_EQ(room_->CycleCountdown(), 1.5f * 0.2f);
  EXPECT_EQ(hub_->tapCount, 1);
  // Added straight to the list, so the bonus has to be picked up by the next speed update.
  state_.EquipmentItems.push_back(EquipmentItemProperty{});
  state_.EquipmentItems.back().CurrentSpeedAddOn = 0.5f;
  // Updating the speed again drops the tap's factor. The bonus then divides the cycle, while the
  // base cycle stays as it was.
  room_->UpdateIncomeSpeed(0);
  EXPECT_FLOAT_EQ(state_.TotalSpeedFactor(), 1.0f);  // 1.5 / (1 + 0.5)
  EXPECT_FLOAT_EQ(state_.BaseSpeedFactor(), 1.5f);
}

TEST_F(TrainingRoomTest, CachedSpeedsOfZeroOrBelowAreRefusedAndTheCycleStaysPositive) {
  // These stand for values cached from an earlier configuration. Each is judged on its own: the 0
  // and -1 entries leave the built-in 3, 2 and 0.2, while 0.8 is taken.
  auto& s = engine_.settings();
  s.SetFloat("GameRoomManager_MinSpeed", 0);
  s.SetFloat("GameRoomManager_BotSpeed", -1);
  s.SetFloat("GameRoomManager_TapIncomeDelta", 0);
  s.SetFloat("GameRoomManager_TopSpeed", 0.8f);
  room_->RemoteConfigUpdate(false);
  EXPECT_FLOAT_EQ(room_->m_MinSpeed, 3);
  EXPECT_FLOAT_EQ(room_->m_BotSpeed, 2);
  EXPECT_FLOAT_EQ(room_->TapIncomeDelta(), 0.2f);
  EXPECT_FLOAT_EQ(room_->m_TopSpeed, 0.8f);
  // A speed bonus of -100 % cannot divide the cycle by zero.
  state_.EquipmentItems.push_back(EquipmentItemProperty{});
  // 1 + (-1) makes the divisor zero, so the result has to come from the lower limit and not from
  // the division.
  state_.EquipmentItems.back().CurrentSpeedAddOn = -1;
  room_->UpdateIncomeSpeed(0);
  EXPECT_GT(state_.TotalSpeedFactor(), 0);
  EXPECT_GE(state_.TotalSpeedFactor(), GameRoomManager::kMinCycleSeconds);
}

TEST_F(TrainingRoomTest, OfflineConfigurationKeepsTheBuiltInRewardTable) {
  room_->RemoteConfigUpdate(false);
  EXPECT_EQ(room_->EconomyCoinRewardDetailDict().size(), 100u);
  // Level 1 pays one diamond in the built-in table; the diamond reward tests below count on that
  // entry.
  EXPECT_EQ(room_->EconomyCoinRewardDetailDict().at(1), 1);
  EXPECT_FALSE(room_->ExercisesOnBanner().has_value());
}

// Income is read from the list at the current step. A price of n steps is a sum of list entries
// from the current step on, so at step 1 two steps cost entry 1 plus entry 2, and zero steps cost
// nothing.
TEST_F(TrainingRoomTest, GeneratorCostsAndIncomesFollowTheTable) {
  const Dataset& power = PowerRow(1);
  const Dataset& weight = *MainDatabase::GetWeight(kCustomer, 0);
  SetLevels(1, 1, 0, 0);
  EXPECT_DOUBLE_EQ(power_->MoneyPerSecond(), power.GetIncomeDatabase(1));
  EXPECT_DOUBLE_EQ(weight_->MoneyPerSecond(), weight.GetIncomeDatabase(0));
  EXPECT_DOUBLE_EQ(room_->TotalMoneyPerSecondByTask(), power.GetIncomeDatabase(1) + weight.GetIncomeDatabase(0));
  EXPECT_DOUBLE_EQ(power_->Cost(1), power.GetCostDatabase(1));
  EXPECT_DOUBLE_EQ(power_->Cost(2), power.GetCostDatabase(1) + power.GetCostDatabase(2));
  EXPECT_DOUBLE_EQ(power_->Cost(0), 0);
  // Weight is at level 0 against Power's 1, so it is the lower one.
  EXPECT_EQ(room_->MinGenerator(), weight_);
  // One step before the level's last one: the price of three steps reads the list's last entry twice.
  const int steps = Steps(power);
  SetLevels(1, steps - 1, 0, 0);
  // From the step before the end, three steps would read one entry past the list. The index stops
  // at the last entry, which is therefore counted twice.
  EXPECT_DOUBLE_EQ(power_->Cost(3), power.GetCostDatabase(steps - 1) + 2 * power.GetCostDatabase(steps));
  EXPECT_DOUBLE_EQ(power_->MoneyPerSecond(), power.GetIncomeDatabase(steps - 1));
}

// A generator keeps its record's level and steps between reads; each writer of the records, the
// customer or the state itself must show in the next read (a stale one pays the wrong income).
TEST_F(TrainingRoomTest, GeneratorReadsFollowEveryChangeOfTheirRecord) {
  // Reads level and steps together. Each call comes straight after one change with no refresh in
  // between, so the generator has to notice the change by itself.
  const auto seen = [&] { return std::pair{power_->Level(), power_->Exp()}; };
  SetLevels(2, 3, 0, 0);
  ASSERT_EQ(seen(), std::pair(2, 3));
  state_.IncreaseTaskExp(kCustomer, "Power");
  EXPECT_EQ(seen(), std::pair(2, 4));
  state_.IncreaseTaskLevel(kCustomer, "Power");
  // Raising the level leaves the steps alone, and so does UpdateTask below: 4 stays until it is
  // reset.
  EXPECT_EQ(seen(), std::pair(3, 4));
  state_.UpdateTask(kCustomer, "Power", 5, 0);
  EXPECT_EQ(seen(), std::pair(5, 4));
  state_.ResetTaskExp(kCustomer, "Power");
  EXPECT_EQ(seen(), std::pair(5, 0));

  // The other customer's record is written while C1 is current, so the switch alone has to bring
  // it up.
  state_.UpdateTask("C2", "Power", 7, 0);
  state_.SetCustomer("C2");
  EXPECT_EQ(seen(), std::pair(7, 0));
  state_.SetCustomer(kCustomer);
  EXPECT_EQ(seen(), std::pair(5, 0));

  // The save read into this state, then another state in its place.
  GameState saved;
  // Goes through the save format and back into the same state object. The state's address does not
  // change, so a generator cannot tell from the pointer that its record was replaced.
  saved.UpdateTask(kCustomer, "Power", 9, 0);
  saved.IncreaseTaskExpCustom(kCustomer, "Power", 2);
  SaveFileFormat::FromJson(SaveFileFormat::ToJson(saved), state_);
  EXPECT_EQ(seen(), std::pair(9, 2));
  // A copy with one step more: here the records look alike and the pointer is what changes.
  GameState other = state_;
  other.IncreaseTaskExp(kCustomer, "Power");
  gm_->GameState = &other;
  EXPECT_EQ(seen(), std::pair(9, 3));
  // Also takes the game manager off a local state that ends with this test.
  gm_->GameState = &state_;
  EXPECT_EQ(seen(), std::pair(9, 2));
  // With the records gone, a generator reads level 0 and step 0.
  state_.Reset();
  EXPECT_EQ(seen(), std::pair(0, 0));
}

TEST_F(TrainingRoomTest, BuyingStepsFillsTheLevelThenRaisesIt) {
  const Dataset& first = PowerRow(0);
  const int steps = Steps(first);
  double price = 0;
  // The loop includes the last index, so it sums steps + 1 prices: one for each step and one for
  // raising the level.
  for (int e = 0; e <= steps; ++e) price += first.GetCostDatabase(e);
  state_.SetMoney(price);  // exactly enough for X steps and the level-raising one
  SetLevels(0, 0, 0, 0);
  // If the character level capped Power at 0, the last tap would be refused, and the failures
  // below would point at the wrong cause.
  ASSERT_LT(0 + 1, MaxLevelOfCurrentCharacterLevel()) << "the character level must let Power reach level 1";
  // Filling the bar does not raise the level by itself: after these taps it is still 0 with the
  // bar full.
  for (int i = 0; i < steps; ++i) powerRow_->OnPointerClick();
  EXPECT_EQ(state_.GetTaskLevel(kCustomer, "Power"), 0);
  EXPECT_EQ(state_.GetTaskExp(kCustomer, "Power"), steps);
  powerRow_->OnPointerClick();  // the step at X costs the list's entry X and raises the level
  EXPECT_EQ(state_.GetTaskLevel(kCustomer, "Power"), 1);
  EXPECT_EQ(state_.GetTaskExp(kCustomer, "Power"), 0);
  // The price was added up and then taken off in pieces, so a rounding remainder is allowed.
  EXPECT_NEAR(state_.GetMoney(), 0, 1e-9);
  EXPECT_EQ(powerRow_->notEnoughMoneyPlays, 0);
  const Dataset& second = PowerRow(1);
  EXPECT_EQ(powerRow_->m_Level->text,
            "Level " + std::to_string(second.GetInfoDatabase().ID) + " (0/" + std::to_string(Steps(second)) + ")");
  // One short of the price: the tap must leave the step count alone and play the not-enough-money
  // effect once.
  state_.SetMoney(second.GetCostDatabase(0) - 1);
  powerRow_->OnPointerClick();
  EXPECT_EQ(state_.GetTaskExp(kCustomer, "Power"), 0);
  EXPECT_EQ(powerRow_->notEnoughMoneyPlays, 1);
}

// The tutorial restarts the rows' upgradeable arrows together: each animation back at its start.
TEST_F(TrainingRoomTest, ResettingTheUpgradeableArrowsRestartsTheirAnimations) {
  std::vector<engine::Animation*> anims;
  for (EconomyItem* row : {powerRow_, weightRow_}) {
    row->upgradeableIconArrow = engine::GameObject::Create("Arrow", &row->gameObject());
    auto* anim = row->upgradeableIconArrow->AddComponent<engine::Animation>();
    anim->SetClip(engine::AnimationClip::Create("Bounce", 1, true));
    anims.push_back(anim);
  }
  // One arrow starts hidden and the other shown, so the reset has to show the first and restart
  // both.
  powerRow_->upgradeableIconArrow->SetActive(false);
  // Gives a playing animation time to leave its start, so that a time of 0 afterwards means it was
  // rewound.
  engine_.RunFrames(20);
  room_->ResetUpgradeableIconAnim();
  for (EconomyItem* row : {powerRow_, weightRow_}) EXPECT_TRUE(row->upgradeableIconArrow->activeSelf());
  for (engine::Animation* anim : anims) {
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_FLOAT_EQ(anim->time(), 0);
  }
}

TEST_F(TrainingRoomTest, CapsShowTheirHints) {
  state_.SetMoney(1000);
  // Power is two levels ahead of Weight, which is where the balance rule stops further steps.
  SetLevels(2, 0, 0, 0);
  powerRow_->OnPointerClick();
  EXPECT_EQ(hint_->text, "Upgrade Weight to balance your body");
  EXPECT_TRUE(hint_->gameObject().activeSelf());
  EXPECT_EQ(state_.GetTaskExp(kCustomer, "Power"), 0);
  // With a full bar a generator stops one level below the character level's MaxLevel.
  const int capped = MaxLevelOfCurrentCharacterLevel() - 1;
  ASSERT_GE(capped, 0);
  const int steps = Steps(PowerRow(capped));
  // Weight is put on the same level, so the balance hint cannot come first. Power's bar is full,
  // so the next tap would have to raise the level.
  SetLevels(capped, steps, capped, 0);
  powerRow_->OnPointerClick();
  EXPECT_EQ(hint_->text, "Need to Level Up character");
  EXPECT_EQ(state_.GetTaskLevel(kCustomer, "Power"), capped);
  EXPECT_EQ(state_.GetTaskExp(kCustomer, "Power"), steps);
  // Neither refused tap took money.
  EXPECT_DOUBLE_EQ(state_.GetMoney(), 1000);
}

TEST_F(TrainingRoomTest, AHintAskedAgainWhileShownTakesTheTextAndHidesWhenTheFirstShowingSaid) {
  // The times below are chosen around this value; a different length would need different ones.
  ASSERT_FLOAT_EQ(hub_->upgradeHintSeconds, 1.5f);
  hub_->UpgradeEffectState("Upgrade Weight to balance your body");
  engine_.RunFor(1.0);
  // Asked again at 1.0 s, while the hint is showing. The text changes but the clock does not
  // restart: the hint is gone at 1.55 s, where a restarted one would have stayed until 2.5 s.
  hub_->UpgradeEffectState("Need to Level Up character");
  EXPECT_EQ(hint_->text, "Need to Level Up character");
  engine_.RunFor(0.55);
  EXPECT_FALSE(hint_->gameObject().activeSelf()) << "hidden 1.5 s after the first showing";
  // Hidden, a new showing starts its own time.
  hub_->UpgradeEffectState("Upgrade Power to balance your body");
  EXPECT_TRUE(hint_->gameObject().activeSelf());
  // 1.4 s and then 1.55 s from this showing, just before and just after its own end.
  engine_.RunFor(1.4);
  EXPECT_TRUE(hint_->gameObject().activeSelf());
  engine_.RunFor(0.15);
  EXPECT_FALSE(hint_->gameObject().activeSelf());
}

TEST_F(TrainingRoomTest, OnlyAPaidRewardedAdGrantsTheAdUpgrade) {
  state_.Progress = 1;
  SetLevels(0, 0, 0, 0);
  // With no money, steps gained below can only come from the ad.
  state_.SetMoney(0);
  const std::string before = powerRow_->m_Level->text;
  powerRow_->SetOfferAdState(true);
  ads_->Init();
  fakeAds_->MakeReady(sdk::AdFormat::Rewarded);
  fakeAds_->outcome = sdk::AdShowOutcome::Skip;  // the player closes the ad before its end
  powerRow_->OnPointerClick();
  EXPECT_EQ(state_.GetTaskExp(kCustomer, "Power"), 0);
  EXPECT_EQ(powerRow_->m_Level->text, before);
  // A skipped ad also ends the row's offer, so the next attempt has to set the offer again before
  // tapping.
  EXPECT_FALSE(powerRow_->IsOfferAdState());
  powerRow_->SetOfferAdState(true);
  fakeAds_->MakeReady(sdk::AdFormat::Rewarded);
  fakeAds_->outcome = sdk::AdShowOutcome::Complete;
  powerRow_->OnPointerClick();
  // Assumes the level has room for the whole reward; the case that runs out of room follows below.
  EXPECT_EQ(state_.GetTaskExp(kCustomer, "Power"), ads_->rewardOfferEconomyAds);  // fewer than the steps left
  EXPECT_EQ(powerRow_->m_Level->text, "Level " + std::to_string(PowerRow(0).GetInfoDatabase().ID) + " (" +
                                           std::to_string(ads_->rewardOfferEconomyAds) + "/" +
                                           std::to_string(Steps(PowerRow(0))) + ")");
  // Two steps left: the ad fills the bar and never past it.
  const int steps = Steps(PowerRow(0));
  // The reward has to be larger than the two steps left, or the limit at the full bar would not be
  // reached.
  ASSERT_GT(ads_->rewardOfferEconomyAds, 2);
  SetLevels(0, steps - 2, 0, 0);
  powerRow_->SetOfferAdState(true);
  fakeAds_->MakeReady(sdk::AdFormat::Rewarded);
  powerRow_->OnPointerClick();
  // Stops at the full bar: the rest of the reward is dropped and does not raise the level.
  EXPECT_EQ(state_.GetTaskExp(kCustomer, "Power"), steps);
}

TEST_F(TrainingRoomTest, DisablingARowDuringItsDiamondRewardReleasesTheTopBar) {
  // Loads the diamond reward table, without which leaving a level would have nothing to pay out
  // here.
  room_->RemoteConfigUpdate(false);
  state_.SetMoney(1000);
  SetLevels(0, Steps(PowerRow(0)), 0, 0);
  powerRow_->OnPointerClick();  // leaves table row 1, which pays a diamond
  EXPECT_EQ(state_.GetCoin(), 1);
  // The diamond is already in the wallet, but the top bar holds its display while the effect is on
  // its way.
  EXPECT_TRUE(hub_->IsPreventUpdateTopUI);
  powerRow_->gameObject().SetActive(false);
  // A row switched off in the middle of the effect has to let go of the top bar itself, or the bar
  // would stay frozen with nobody left to free it.
  EXPECT_FALSE(hub_->IsPreventUpdateTopUI);
  EXPECT_FALSE(powerRow_->IsCoinEffectPlaying());
}

TEST_F(TrainingRoomTest, TheDiamondFlightReleasesTheTopBarWhenItLands) {
  room_->RemoteConfigUpdate(false);
  state_.SetMoney(1000);
  SetLevels(0, Steps(PowerRow(0)), 0, 0);
  powerRow_->OnPointerClick();
  EXPECT_TRUE(hub_->IsPreventUpdateTopUI);
  // Long enough for the effect to end by itself; the row stays active this time.
  engine_.RunFor(3);
  EXPECT_FALSE(hub_->IsPreventUpdateTopUI);
}

TEST_F(TrainingRoomTest, OfflineEarningsAreCappedAndFloored) {
  // Income of 10 a second, from one generator in place of the rows.
  room_->economyDatabases.clear();
  FixedIncomeGenerator::AddTo(*room_, 10);
  offline_->RemoteConfigUpdate(false);  // 180 s threshold, 300 s floor, 7200 s cap, factor 0.35
  struct Case {
    double away;
    // 10 a second times 0.35 pays 3.5 for a second away. 180 s is not past the threshold and pays
    // nothing. 200 s is raised to the 300 s floor and pays 1050; 3600 s pays 12600; 10000 s is cut
    // to 7200 s and pays 25200.
    double money;
  } cases[] = {{100, 0}, {180, 0}, {200, 1050}, {3600, 12600}, {10000, 25200}};
  for (const Case& c : cases) {
    // Unclaimed time and money carry over from one check to the next, so each case starts by
    // clearing them.
    state_.OfflineEarningTimeCanClaim = 0;
    state_.OfflineEarningMoneyCanClaim = 0;
    gm_->OfflineTimeSeconds = c.away;
    offline_->IsHasOfflineEarningRewardCanReceive();
    EXPECT_DOUBLE_EQ(state_.OfflineEarningMoneyCanClaim, c.money) << c.away << " s away";
  }
  // Three unclaimed absences of 3000 s: the third is cut at the cap.
  state_.OfflineEarningTimeCanClaim = 0;
  state_.OfflineEarningMoneyCanClaim = 0;
  // 3000 s, then 6000 s, then 9000 s cut to 7200 s: the cap applies to the unclaimed time taken
  // together, not to a single absence.
  for (double expected : {10500.0, 21000.0, 25200.0}) {
    gm_->OfflineTimeSeconds = 3000;
    EXPECT_TRUE(offline_->IsHasOfflineEarningRewardCanReceive());
    EXPECT_DOUBLE_EQ(state_.OfflineEarningMoneyCanClaim, expected);
  }
  // The check running again adds nothing.
  offline_->IsHasOfflineEarningRewardCanReceive();
  EXPECT_DOUBLE_EQ(state_.OfflineEarningMoneyCanClaim, 25200);
  // With the subscription, 7200 s plus 3000 s goes past that cap and the new absence is paid in
  // full.
  state_.IsNoAdsSubscriptionPurchased = true;
  gm_->OfflineTimeSeconds = 3000;
  offline_->IsHasOfflineEarningRewardCanReceive();
  EXPECT_DOUBLE_EQ(state_.OfflineEarningMoneyCanClaim, 25200 + 10500);
}

}  // namespace

// The generators' income sum is kept between questions: after each change of what it depends on
// it must read as the sum asked of each generator afresh (and each change moves it).
TEST_F(TrainingRoomTest, TheKeptGeneratorIncomeFollowsEachOfItsInputs) {
  // The same sum with nothing kept. A slot may be empty or point to a destroyed generator; such a
  // slot adds nothing.
  const auto plain = [&] {
    double sum = 0;
    for (const auto& g : room_->economyDatabases)
      if (g) sum += g->MoneyPerSecond();
    return sum;
  };
  SetLevels(1, 1, 1, 2);
  // Gives Power a different step count from the first state's at the time of the switch, so
  // reading the wrong state shows in the sum.
  GameState other;
  other.Init("1.0.0");
  other.UpdateTask(kCustomer, "Power", 1, 0);
  other.IncreaseTaskExpCustom(kCustomer, "Power", 3);
  // Filled by the step that adds a generator and used by the step after it, so those two have to
  // stay in this order.
  FixedIncomeGenerator* fixed = nullptr;
  struct Step {
    const char* change;
    std::function<void()> apply;
  };
  // The steps build on each other and their order is part of the test. Each starts from what the
  // one before left, and each has to move the income.
  const std::vector<Step> steps = {
      {"a step bought", [&] { state_.IncreaseTaskExp(kCustomer, "Power"); }},
      {"the steps reset", [&] { state_.ResetTaskExp(kCustomer, "Power"); }},
      {"a row cleared", [&] { weight_->ClearData(); }},
      {"the row loaded", [&] { weight_->UpdateDatabase(); }},
      {"a level's row loaded", [&] { SetTask("Weight", 2, 2); weight_->UpdateDatabase(); }},
      {"another state", [&] { gm_->GameState = &other; }},
      {"no state", [&] { gm_->GameState = nullptr; }},
      {"the state back", [&] { gm_->GameState = &state_; }},
      {"a generator added", [&] { fixed = FixedIncomeGenerator::AddTo(*room_, 7); }},
      {"its income changed", [&] { fixed->SetIncome(11); }},
      {"a slot replaced", [&] {
         // AddTo appends its generator as well, so the last slot is removed again: the number of
         // slots ends as it was and only the generator in slot 2 differs. In an assignment the
         // right side is evaluated first, so slot 2 is looked up after the list has grown.
         room_->economyDatabases[2] = FixedIncomeGenerator::AddTo(*room_, 5);
         room_->economyDatabases.pop_back();
       }},
      {"a generator destroyed", [&] { engine::Destroy(&room_->economyDatabases[2]->gameObject()); }},
      {"the slots cleared", [&] { room_->economyDatabases.clear(); }},
      {"the rows back", [&] { room_->economyDatabases = {power_, weight_}; }},
      {"a step bought", [&] { state_.IncreaseTaskExp(kCustomer, "Weight"); }},
      {"another customer", [&] { state_.SetCustomer("C2"); }},
      {"the customer back", [&] { state_.SetCustomer(kCustomer); }},
  };
  for (const Step& step : steps) {
    // Asking now also makes the room hold a sum for the old inputs, which the step then has to
    // make stale.
    const double before = room_->TotalMoneyPerSecondByTask();
    step.apply();
    const double expected = plain();
    // A step that moves nothing would pass even with a sum that is never refreshed, so it counts
    // as a failure.
    EXPECT_NE(expected, before) << step.change << " leaves the income as it was";
    // The state's income reads the kept sum on its own first, before the room has looked again.
    EXPECT_DOUBLE_EQ(state_.BaseIncome(), expected) << "the state's income after " << step.change;
    EXPECT_DOUBLE_EQ(room_->TotalMoneyPerSecondByTask(), expected) << "after " << step.change;
  }
}

// Every payout refreshes the rows' buy looks; a row keeps the answers that do not depend on the
// money and leaves its looks alone when nothing they show would move. A twin row beside it gets
// the plain refresh at each payout (every answer asked afresh, every look written): after each
// change below and a payout, the two must look the same.
TEST_F(TrainingRoomTest, TheBuyLooksAfterAPayoutFollowEachOfTheirInputs) {
  // Gives a row the widgets its looks are written to, so both rows have the same parts to compare.
  const auto dress = [](EconomyItem& row) {
    engine::GameObject* go = &row.gameObject();
    // The fixture's row already has its button; the twin does not.
    if (row.m_TaskStatus.empty()) row.m_TaskStatus.push_back(engine::GameObject::Create("None", go)->AddComponent<engine::Button>());
    row.m_TaskCost = engine::GameObject::Create("Cost", go)->AddComponent<engine::Text>();
    row.taskCostMax = engine::GameObject::Create("CostMax", go);
    row.upgradeableIconArrow = engine::GameObject::Create("Arrow", go);
    row.normalAdsObj = engine::GameObject::Create("Normal", go);
    row.offerAdsObj = engine::GameObject::Create("OfferAds", go);
    row.offerAdsRWTxt = engine::GameObject::Create("Text", row.offerAdsObj.Get())->AddComponent<engine::Text>();
    row.m_Exp = engine::GameObject::Create("Exp", go)->AddComponent<engine::Slider>();
    row.m_ExpFillImg = engine::GameObject::Create("Fill", go)->AddComponent<engine::Image>();
    row.m_upgrade = row.m_TaskStatus[0]->gameObject().AddComponent<engine::Image>();
  };
  EconomyItem& row = *powerRow_;
  // The twin has no generator of its own. It gets its looks from plainRefresh, which asks Power
  // and writes the answers into it.
  EconomyItem& twin = *engine::GameObject::Create("Twin")->AddComponent<EconomyItem>();
  dress(row);
  dress(twin);
  // Puts everything a player could see of a row into one string, so a failed comparison prints the
  // part that differs and the looks can be counted in a set.
  const auto look = [](EconomyItem& r) {
    return fmt::format("look {} max {} offer {} cost '{}' {} {} {} costMax {} arrow {} normal {} offerObj {} '{}' "
                       "exp {} fill {} {} sprite '{}' button {}",
                       static_cast<int>(r.CurrentLook()), r.IsMaxState(), r.IsOfferAdState(), r.m_TaskCost->text,
                       r.m_TaskCost->color.r, r.m_TaskCost->color.g, r.m_TaskCost->gameObject().activeSelf(),
                       r.taskCostMax->activeSelf(), r.upgradeableIconArrow->activeSelf(), r.normalAdsObj->activeSelf(),
                       r.offerAdsObj->activeSelf(), r.offerAdsRWTxt->text, r.m_Exp->value(), r.m_ExpFillImg->color.r,
                       r.m_ExpFillImg->color.g, r.m_upgrade->spriteName(), r.m_TaskStatus[0]->interactable());
  };
  // The refresh as it runs with nothing kept.
  const auto plainRefresh = [&](EconomyItem& r) {
    // Without a table row, or at the top, there is no price to ask for, so the row shows its max
    // look and stops here.
    if (!power_->CurrentDataset() || power_->IsMaxUpgrade(true)) {
      r.SetInteractable(false, true, false, 0);
      r.SetEnoughMoney(true, true);
      return;
    }
    const GameState* s = GameManager::CurrentState();
    // Without a state the wallet counts as empty.
    const double money = s ? s->GetMoney() : 0;
    const double cost = power_->Cost(1);
    const bool allowed = power_->AllowUpgradeWithDependency(room_->MinGeneratorLevel());
    r.Set(cost);
    r.SetEnoughMoney(money >= cost, !allowed);
    // The row's present offer state goes into the question, so the answer depends on what the row
    // showed before. That is why the twin carries its own offer state along from step to step. A
    // held row gets no offer.
    const bool offer = !r.Holding && screen_->CheckCanOfferAdsStatus(cost, money, power_->GetLevelRewardOffer(), r.IsOfferAdState());
    r.SetInteractable(money >= cost && allowed, !allowed, offer, power_->GetLevelRewardOffer());
  };
  // For changes made to the widgets themselves. Applied to one row alone, they would be a
  // difference the refresh did not cause.
  const auto both = [&](const std::function<void(EconomyItem&)>& f) {
    f(row);
    f(twin);
  };
  // Asked when a step runs and not when the list is built, so a step after a price rise sets the
  // money against the new price.
  const auto price = [&] { return power_->Cost(1); };
  const std::string table = engine_.resources().LoadText("C1_A").value_or("");
  // The highest level Power can hold under this character level; the assertion keeps it from
  // falling below the level the rows start on.
  const int capped = MaxLevelOfCurrentCharacterLevel() - 1;
  ASSERT_GE(capped, 1);
  state_.Progress = 6;  // past the level the ad offer starts at
  SetLevels(1, 0, 1, 0);
  ads_->Init();
  fakeAds_->MakeReady(sdk::AdFormat::Rewarded);
  state_.SetMoney(price() * 2);
  for (int i = 0; i < 3; ++i) both(plainRefresh);  // the twins start alike
  // If the rows did not start alike, each comparison below would fail for a reason outside its
  // step.
  ASSERT_EQ(look(row), look(twin));
  GameState other;
  other.Init("1.0.0");
  other.UpdateTask(kCustomer, "Power", 3, 1);
  // The culture is a setting shared by the whole program, kept here so that it can be put back
  // after the loop.
  const CultureInfo culture = CultureInfo::CurrentCulture();
  struct Step {
    const char* change;
    std::function<void()> apply;
  };
  // The steps run on one scene and add up: several undo an earlier one, so the return to a former
  // look is checked as well as the departure. The fatal assertion inside the reload step leaves
  // that step's lambda and not the test.
  const std::vector<Step> steps = {
      {"money just under the price", [&] { state_.SetMoney(price() - 2); }},
      {"money up to the price", [&] { state_.SetMoney(price() - 1); }},
      {"money far past it", [&] { state_.SetMoney(price() * 50); }},
      {"money down under it", [&] { state_.SetMoney(price() / 2); }},
      {"the offer's timer running", [&] { screen_->IsCanCountTimeOffer = true; }},
      {"the offer's timer done", [&] { screen_->IsCanCountTimeOffer = false; }},
      {"a smaller ad reward", [&] { ads_->rewardOfferEconomyAds = 1; }},
      {"no rewarded ad ready", [&] { fakeAds_->fill = false; fakeAds_->FailLoad(sdk::AdFormat::Rewarded); }},
      {"one ready again", [&] { fakeAds_->fill = true; fakeAds_->MakeReady(sdk::AdFormat::Rewarded); }},
      {"the offer switched off", [&] { ads_->IsActiveOfferEconomyAds = false; }},
      {"held", [&] { both([](EconomyItem& r) { r.Holding = true; }); }},
      {"let go", [&] { both([](EconomyItem& r) { r.Holding = false; }); }},
      {"money back past the price", [&] { state_.SetMoney(price() + 1); }},
      {"a step bought elsewhere", [&] { state_.IncreaseTaskExp(kCustomer, "Power"); }},
      {"the price raised past the money", [&] { state_.IncreaseTaskExpCustom(kCustomer, "Power", 3); }},
      {"money past the new price", [&] { state_.SetMoney(price() + 1); }},
      {"the other generator falls behind", [&] { SetTask("Weight", 0, 0); }},
      {"Power raised past the balance", [&] { state_.UpdateTask(kCustomer, "Power", 2, 0); }},
      {"a looser balance rule", [&] { power_->m_levelThresholdAllowApgrade = 5; }},
      {"the other generator's slot emptied", [&] { room_->economyDatabases = {power_}; }},
      {"the slots back", [&] { room_->economyDatabases = {power_, weight_}; }},
      {"the rule back", [&] { power_->m_levelThresholdAllowApgrade = 2; }},
      {"the row replaced by its next level's", [&] { SetTask("Power", 2, 0); power_->Init(); }},
      {"at the character level's cap",
       [&] { SetTask("Weight", capped, 0); SetTask("Power", capped, Steps(*power_->CurrentDataset())); }},
      {"a character level up", [&] { state_.Progress += 1; }},
      {"the character level back", [&] { state_.Progress -= 1; }},
      {"another map", [&] { state_.Map = 2; }},
      {"the map back", [&] { state_.Map = 1; }},
      {"the tables loaded again", [&] { ASSERT_TRUE(MainDatabase::LoadDatabase(kCustomer, table)); }},
      {"below the cap", [&] { SetTask("Power", 1, 0); SetTask("Weight", 1, 0); }},
      {"another culture", [&] { CultureInfo::SetCurrentCulture({"de-DE", ".", ","}); }},
      {"the arrow hidden by another", [&] { both([](EconomyItem& r) { r.upgradeableIconArrow->SetActive(!r.upgradeableIconArrow->activeSelf()); }); }},
      {"the price label written over", [&] { both([](EconomyItem& r) { r.m_TaskCost->text = "?"; }); }},
      {"the button switched off", [&] { both([](EconomyItem& r) { r.m_TaskStatus[0]->SetInteractable(false); }); }},
      {"the offer look set by a tap", [&] { both([](EconomyItem& r) { r.SetOfferAdState(true); }); }},
      {"another state", [&] { gm_->GameState = &other; }},
      {"the state back", [&] { gm_->GameState = &state_; }},
      {"another customer", [&] { state_.SetCustomer("C2"); }},
      {"the customer back", [&] { state_.SetCustomer(kCustomer); }},
      {"the row cleared", [&] { power_->ClearData(); }},
  };
  std::set<std::string> seen;
  for (const Step& step : steps) {
    step.apply();
    // The payout goes to state_ even while another state is the current one. It changes the wallet
    // before the twin is refreshed, so both rows judge the same amount of money.
    state_.AddMoney(0.25, true);  // a payout: the row refreshes itself
    plainRefresh(twin);
    EXPECT_EQ(look(row), look(twin)) << "after " << step.change;
    // Collects the distinct looks, which the count after the loop uses to show that the steps
    // reached different answers.
    seen.insert(look(row));
  }
  // Done before the last check; the other culture would otherwise reach the tests that follow.
  CultureInfo::SetCurrentCulture(culture);
  EXPECT_GE(seen.size(), 8u) << "the steps must move the looks";
}

// The income per second and the cycle's speed bonus, against the same worked out from scratch
// after each change of what they read: the generators, the state, the equipment (kept sums),
// the boosters, the cat and the bonuses.
TEST_F(TrainingRoomTest, TheIncomePerSecondAndTheSpeedBonusFollowEachOfTheirInputs) {
  // The percent bonus applies to the generators' sum, and the constant is added beside it.
  // Equipment and cat each add a share of that result, and the booster doubles the total. With a
  // base of 100, 10 percent and a constant of 7 this is 117; equipment at 0.5 and the cat at 0.35
  // make 117 * 1.85 = 216.45, doubled 432.9.
  const auto plainIncome = [&] {
    double base = 0;
    for (const auto& g : room_->economyDatabases)
      if (g) base += g->MoneyPerSecond();
    double percent = 0, constant = 0;
    for (int v : state_.EarningSpeedPercentModifies) percent += v;
    for (int v : state_.EarningSpeedConstantModifies) constant += v;
    const double b = base + constant + base * percent / 100;
    // Added up in float, because the items hold their bonuses in that type.
    float equipment = 0;
    for (const EquipmentItemProperty& item : state_.EquipmentItems) equipment += item.CurrentIncomeAddOn;
    const bool cat = state_.CatOfferPurchased() || screen_->isUsingCatOfferTrial;
    const double pet = cat ? static_cast<float>(ads_->IncomeSpeedAddOnPercent) / 100.0f : 0;
    // The booster is the ad policy's, which reads the purchase of the current state.
    const GameState* current = gm_->GameState;
    // A purchase and a running booster do not stack: either one doubles the income once.
    const bool x2 = (current && current->DoubleIncomePurchased()) || ads_->x2Remaining > 0;
    return (x2 ? 2 : 1) * (b + b * equipment + b * pet);
  };
  const auto plainSpeed = [&] {
    float speed = 0;
    for (const EquipmentItemProperty& item : state_.EquipmentItems) speed += item.CurrentSpeedAddOn;
    return speed;
  };
  // Reads a save with the given equipment into the same state object. The task records are copied
  // over first, so the generators keep their levels and the equipment is what changes.
  const auto readBack = [&](std::vector<EquipmentItemProperty> items) {
    GameState saved;
    saved.Init("1.0.0");
    saved.Tasks = state_.Tasks;
    saved.EquipmentItems = std::move(items);
    SaveFileFormat::FromJson(SaveFileFormat::ToJson(saved), state_);
  };
  SetLevels(1, 1, 1, 2);
  GameState other;
  other.Init("1.0.0");
  other.UpdateTask(kCustomer, "Power", 1, 0);
  other.IncreaseTaskExpCustom(kCustomer, "Power", 3);
  struct Step {
    const char* change;
    std::function<void()> apply;
  };
  // The order keeps each step visible. The booster runs out before double income is bought, since
  // it would change nothing afterwards. The cat's percentage is changed after the purchase,
  // because it counts only while the cat is active. The save read back has one item, like the list
  // it replaces, so the number of items gives no hint that their bonuses changed.
  const std::vector<Step> steps = {
      {"a step bought", [&] { state_.IncreaseTaskExp(kCustomer, "Power"); }},
      {"a level's row loaded", [&] { SetTask("Weight", 2, 2); weight_->UpdateDatabase(); }},
      {"an equipment item", [&] { state_.AddNewEquipmentItem(3, 1, 0.25f, 0.125f); }},
      {"its upgrade", [&] { state_.GetEquipmentItem(3)->UpdateItemAddOn(0.5f, 0.25f); }},
      {"a save read with as many items", [&] { readBack({{3, 2, 0.75f, 0.375f}}); }},
      {"a booster started", [&] { ads_->x2Remaining = 30; }},
      {"the booster run out", [&] { ads_->X2Reduce(30); }},
      {"the cat's trial", [&] { screen_->isUsingCatOfferTrial = true; }},
      {"the trial over", [&] { screen_->isUsingCatOfferTrial = false; }},
      {"the cat bought", [&] { state_.Purchasing(IAPItem::IAP_CAT_OFFER, ""); }},
      {"the cat's bonus configured", [&] { ads_->IncomeSpeedAddOnPercent = 35; }},
      {"double income bought", [&] { state_.Purchasing(IAPItem::IAP_DOUBLE_INCOME, ""); }},
      {"a percent bonus", [&] { state_.EarningSpeedUpPercent(10); }},
      {"a constant bonus", [&] { state_.EarningSpeedUpConstant(7); }},
      {"another state", [&] { gm_->GameState = &other; }},
      {"the state back", [&] { gm_->GameState = &state_; }},
      {"the equipment cleared", [&] { state_.ClearEquipmentOwned(); }},
  };
  for (const Step& step : steps) {
    const double before = state_.TotalMoneyPerSecond();
    step.apply();
    const double expected = plainIncome();
    // The income has to move at each step; the speed bonus need not, since the booster and the
    // generators leave it alone.
    EXPECT_NE(expected, before) << step.change << " leaves the income as it was";
    EXPECT_DOUBLE_EQ(state_.TotalMoneyPerSecond(), expected) << "after " << step.change;
    EXPECT_FLOAT_EQ(state_.TotalSpeedAddonPercent(), plainSpeed()) << "after " << step.change;
  }
}

// The level bar's row and the next-level question are kept between frames: after each change of
// what they depend on they must read as looked up afresh (and each change moves one of them).
TEST_F(TrainingRoomTest, TheKeptLevelRowFollowsEachOfItsInputs) {
  const std::string table = engine_.resources().LoadText("C1_A").value_or("");
  const int last = static_cast<int>(MainDatabase::GetAllLevels(kCustomer).size());
  // Keeps the last two levels clear of level 2, where the test starts, so moving to them is a real
  // change.
  ASSERT_GT(last, 3);
  // Looks both answers up afresh. Without a state they are 0 and false, and a missing row or a
  // target of zero gives a progress of 0 instead of a division.
  const auto plain = [&]() -> std::pair<float, bool> {
    const GameState* s = GameManager::CurrentState();
    if (!s) return {0.0f, false};
    const LevelSet* row = MainDatabase::LevelRowOf(s->CurrentCustomer(), s->Map, s->Progress);
    const float progress = row && row->Target > 0 ? static_cast<float>(s->MoneyEarned / row->Target) : 0.0f;
    return {progress, MainDatabase::LevelRowOf(s->CurrentCustomer(), 0, s->Progress + 1) != nullptr};
  };
  const auto kept = [&]() -> std::pair<float, bool> { return {room_->GetProgressValue(), room_->HasNextLevel()}; };
  state_.Progress = 2;
  // Some money has to be earned: with none, the progress would be 0 for any target, and the steps
  // that rewrite a target would not show.
  state_.MoneyEarned = 10;
  GameState other;
  other.Init("1.0.0");
  other.Progress = 3;
  other.MoneyEarned = 25;
  struct Step {
    const char* change;
    std::function<void()> apply;
  };
  // The steps add up. Going to the last level takes the next level away and stepping back restores
  // it. After that the level stays put while the table under it is rewritten, removed and loaded
  // again, so the level number alone cannot tell that the row is out of date.
  const std::vector<Step> steps = {
      {"the next level", [&] { state_.Progress = 3; }},
      {"the last level", [&] { state_.Progress = last; }},
      {"the level before it", [&] { state_.Progress = last - 1; }},
      {"the row's target rewritten", [&] { MainDatabase::GetLevelInfo(kCustomer, 0, last - 1)->Target *= 2; }},
      {"the tables cleaned up", [&] { MainDatabase::Cleanup(kCustomer); }},
      {"the tables loaded", [&] { ASSERT_TRUE(MainDatabase::LoadDatabase(kCustomer, table)); }},
      {"the tables loaded again, one target other", [&] {
         // A fresh load followed by a quarter of the target: the same money makes four times the
         // progress.
         ASSERT_TRUE(MainDatabase::LoadDatabase(kCustomer, table));
         MainDatabase::GetLevelInfo(kCustomer, 0, last - 1)->Target /= 4;
       }},
      {"another state", [&] { gm_->GameState = &other; }},
      {"no state", [&] { gm_->GameState = nullptr; }},
      {"the state back", [&] { gm_->GameState = &state_; }},
      {"another customer", [&] { state_.SetCustomer("C2"); }},
      {"the customer back", [&] { state_.SetCustomer(kCustomer); }},
      {"a task record changed, then the level", [&] {
         // The record change is checked by itself first. It must not disturb the answers, nor hide
         // the level change that follows it.
         state_.IncreaseTaskExp(kCustomer, "Power");
         EXPECT_EQ(kept(), plain()) << "a task record alone";
         state_.Progress = 2;
       }},
      {"a state copied in", [&] {
         // Copied over the current state, so the level and the money change while the game
         // manager's pointer stays the same.
         other.Progress = 4;
         state_ = other;
       }},
      {"the progression reset", [&] { state_.Reset(); }},
  };
  for (const Step& step : steps) {
    // Asking before the step makes the room hold answers for the old inputs.
    const std::pair<float, bool> before = kept();
    step.apply();
    const std::pair<float, bool> expected = plain();
    // The pair differs when either half does, so a step may move the progress, the next-level
    // answer or both.
    EXPECT_NE(expected, before) << step.change << " leaves the bar as it was";
    EXPECT_EQ(kept(), expected) << "after " << step.change;
  }
}
