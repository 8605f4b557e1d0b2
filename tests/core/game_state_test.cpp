/*
 * Drives the player's saved state on an engine with a frozen clock: versions, wallets, income,
 * tasks, purchases, tutorials, equipment and the progression reset. Several tests aim at answers
 * the state remembers between questions. They ask once to fill that memory, change the records by
 * some route (a method, a save read in, a reset, a whole state copied over) and compare the next
 * answer with the records themselves. Tests that need a room, a manager or a menu add the
 * component to the engine, and the state finds it there without being handed it.
 */
#include "core/game_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include <nlohmann/json.hpp>

#include "ads/game_ads_manager.h"
#include "core/game_manager.h"
#include "core/save_file_format.h"
#include "engine/engine.h"
#include "room/game_room_manager.h"
#include "room/pet_patrol_handler.h"
#include "ui/main_menu.h"
#include "ui/menu_manager.h"
#include "support/error_line_guard.h"
#include "support/fixed_income_generator.h"

namespace {

// The engine is declared before the state, so it is there when the state is built and is destroyed
// after it.
class GameStateTest : public ::testing::Test {
 protected:
  GameStateTest() {
    // With the clock frozen, two readings of the time are equal, which the tournament test relies
    // on when it compares a stored stamp with Now.
    engine_.clock().Freeze(1'798'367'101'000'000);
    engine_.clock().SetFixedZoneOffset(60);
    state_.Init("1.0.0");
  }
  template <typename T> T* Add(const char* name) { return engine::GameObject::Create(name)->AddComponent<T>(); }

  engine::Engine engine_;
  GameState state_;
};

TEST_F(GameStateTest, InitVersionsWalletLeaderboardsAndCounters) {
  GameState s;
  // Filled up front, so that Init is seen to leave a list of 30 at 30 instead of appending.
  s.lsEventAdsCounts.assign(30, 1);
  s.Init("1.2");
  EXPECT_EQ(s.OldVersion, "1.2");
  EXPECT_EQ(s.FirstVersion, "1.2");
  auto* gm = Add<GameManager>("gm");
  // A second Init with a newer version keeps 1.2 as OldVersion, moves FirstVersion on to 1.3 and
  // raises the manager's update flag, while the wallet is not added again.
  s.Init("1.3");
  EXPECT_EQ(s.OldVersion, "1.2");
  EXPECT_EQ(s.FirstVersion, "1.3");
  EXPECT_TRUE(gm->IsVersionUpdate);
  EXPECT_EQ(s.Users.size(), 1u);
  EXPECT_EQ(s.GetMoney(), 100);
  EXPECT_EQ(s.lsLeaderBoardProfile.size(), 4u);
  EXPECT_EQ(s.lsEventAdsCounts.size(), 30u);
  EXPECT_EQ(s.UserDeviceId, engine_.platform().device.deviceUniqueIdentifier);
}

TEST_F(GameStateTest, AddMoneyRaisesTheEventAndNeverStoresNonFiniteMoney) {
  ExpectErrorLines expected{"refused a non-finite amount"};
  std::vector<std::pair<bool, double>> events;
  state_.MoneyAdded.Add([&](bool exp, double v) { events.emplace_back(exp, v); });
  // A negative amount lowers the wallet from 100 to 50 but does not count as earned.
  state_.AddMoney(-50, true);
  EXPECT_EQ(state_.GetMoney(), 50);
  EXPECT_EQ(state_.TotalMoneyEarned, 0);
  // After this call the next AddMoney raises its event with true although false is passed.
  state_.ExpCount(ExpCountType::OFFER);
  state_.AddMoney(30, false);
  EXPECT_EQ(state_.TotalMoneyEarned, 30);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], std::make_pair(true, -50.0));
  EXPECT_EQ(events[1], std::make_pair(true, 30.0));
  // Refused amounts leave the 80 (100 - 50 + 30) alone and raise no event.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    state_.AddMoney(bad, false);
    state_.SetMoney(bad);
  }
  EXPECT_EQ(state_.GetMoney(), 80);
  EXPECT_EQ(events.size(), 2u);
  // The sum of two largest doubles would be infinity, although each amount is finite and so passes
  // the check.
  state_.SetMoney(std::numeric_limits<double>::max());
  state_.AddMoney(std::numeric_limits<double>::max(), false);  // overflow stays finite
  EXPECT_TRUE(std::isfinite(state_.GetMoney()));
}

TEST_F(GameStateTest, IncomeFormulaWithEveryBonus) {
  auto* room = Add<GameRoomManager>("room");
  FixedIncomeGenerator::AddTo(*room, 100);
  EXPECT_EQ(state_.TotalMoneyPerSecond(), 100);
  // The constant and the percentage both work on the base: 100 + 5 + 10 = 115, not 105 x 1.1 =
  // 115.5. The equipment adds 0.25 + 0.15 = 40% of 115, which is 46, the cat adds 20%, which is
  // 23, and the double income turns 184 into 368.
  state_.EarningSpeedUpConstant(5);
  state_.EarningSpeedUpPercent(10);
  state_.AddNewEquipmentItem(1, 1, 0.25f, 0);
  state_.AddNewEquipmentItem(2, 1, 0.15f, 0);
  state_.Purchasing(IAPItem::IAP_CAT_OFFER, "");
  state_.Purchasing(IAPItem::IAP_DOUBLE_INCOME, "");
  EXPECT_NEAR(state_.TotalMoneyPerSecond(), 368, 1e-4);  // 2 x (115 + 46 + 23)
  Add<GameManager>("gm")->GameState = &state_;  // the ad policy reads the purchase through it
  Add<GameAdsManager>("ads");
  // The same figure with an ads manager present: the purchase must not be doubled a second time
  // through the ad policy.
  EXPECT_NEAR(state_.TotalMoneyPerSecond(), 368, 1e-4);
  // No pet in the room: the multiplier shows the double income only.
  EXPECT_EQ(state_.GetMultiplierValue(), std::make_pair(true, std::string("x2")));
  room->SetPetPatrolHandlerForTest(Add<PetPatrolHandler>("pet"));  // only its presence counts
  // 2 for the double income times 1.2 for the cat.
  EXPECT_EQ(state_.GetMultiplierValue(), std::make_pair(true, std::string("x2.4")));
}

// The income keeps the equipment bonus sum between questions; every way the records change must show.
TEST_F(GameStateTest, IncomeFollowsEveryChangeOfTheEquipmentBonuses) {
  FixedIncomeGenerator::AddTo(*Add<GameRoomManager>("room"), 100);
  // The expected income, summed over the records each time. The add-ons used are fractions a float
  // holds exactly, so the comparison can be exact: 0.25 and 0.125 give 137.5.
  const auto fromScratch = [&] {
    float sum = 0;
    for (const EquipmentItemProperty& item : state_.EquipmentItems) sum += item.CurrentIncomeAddOn;
    return 100 + 100 * static_cast<double>(sum);
  };
  // Writes the items to JSON and reads them into state_. Each list has two items like the one it
  // replaces, so a check of the count alone would miss the change.
  const auto readBack = [&](std::vector<EquipmentItemProperty> items) {
    GameState saved;
    saved.EquipmentItems = std::move(items);
    SaveFileFormat::FromJson(SaveFileFormat::ToJson(saved), state_);
  };
  // The cases run in order on one state and build on each other; the upgrade needs item 3 from the
  // first case.
  const struct {
    const char* change;
    std::function<void()> apply;
  } cases[] = {
      {"a new item", [&] { state_.AddNewEquipmentItem(3, 1, 0.25f, 0); }},
      {"a second item, sorted before the first", [&] { state_.AddNewEquipmentItem(7, 1, 0.125f, 0); }},
      {"an upgrade through the record", [&] { state_.GetEquipmentItem(3)->UpdateItemAddOn(0.75f, 0.1f); }},
      {"a save read with as many items", [&] { readBack({{7, 2, 0.5f, 0}, {3, 2, 1.5f, 0}}); }},
      {"another save read with as many items", [&] { readBack({{7, 3, 2.0f, 0}, {3, 3, 0.0625f, 0}}); }},
      {"the owned items cleared", [&] { state_.ClearEquipmentOwned(); }},
      {"an item again, then the progression reset", [&] {
         state_.AddNewEquipmentItem(4, 1, 0.5f, 0);
         // Asked before the reset, so the 50 from item 4 is remembered and would show if the reset
         // left it.
         ASSERT_EQ(state_.TotalMoneyPerSecond(), fromScratch());
         state_.Reset();
       }},
      {"a state copied in with as many items", [&] {
         state_.AddNewEquipmentItem(4, 1, 0.5f, 0);
         GameState other = state_;
         other.GetEquipmentItem(4)->CurrentIncomeAddOn = 3;  // in place: only the storage tells the two apart
         EXPECT_EQ(other.TotalMoneyPerSecond(), 100 + 100 * 3.0);
         // The copy's change must not show here: item 4 still gives 100 + 50. Asking also renews
         // the remembered sum just before the state is replaced.
         ASSERT_EQ(state_.TotalMoneyPerSecond(), 150);
         state_ = other;
       }},
  };
  for (const auto& c : cases) {
    // Besides checking, this question fills the memory, without which a stale answer could not
    // appear after the change.
    ASSERT_EQ(state_.TotalMoneyPerSecond(), fromScratch()) << "before " << c.change;
    c.apply();
    EXPECT_EQ(state_.TotalMoneyPerSecond(), fromScratch()) << c.change;
  }
}

TEST_F(GameStateTest, CatTrialCountsForIncomeButNotForTheMultiplierWithoutAPet) {
  FixedIncomeGenerator::AddTo(*Add<GameRoomManager>("room"), 100);
  Add<GameManager>("gm");
  Add<MainMenu>("menu")->isUsingCatOfferTrial = true;
  // 100 x 1.2 while the trial flag of the menu is set.
  EXPECT_NEAR(state_.TotalMoneyPerSecond(), 120, 1e-4);
  EXPECT_EQ(state_.GetMultiplierValue(), std::make_pair(false, std::string()));
}

TEST_F(GameStateTest, PayoutAtMostOncePerFrameAfterTheFirstCycle) {
  FixedIncomeGenerator::AddTo(*Add<GameRoomManager>("room"), 10);
  // Half-second cycles against frames of 2 seconds: four cycles fit in a frame, but one is paid.
  // Four frames give three payouts of 10 on top of the starting 100, so 130.
  state_.SetSpeed(0.5f, 0.5f);
  int payouts = 0;
  state_.MoneyAdded.Add([&](bool exp, double) { payouts += exp ? 1 : 0; });
  for (int frame = 0; frame < 4; ++frame) {
    engine_.Step(2.0);
    state_.Update();
  }
  EXPECT_EQ(payouts, 3);  // the first frame starts the clock; then one per frame, not four
  EXPECT_EQ(state_.GetMoney(), 130);
  EXPECT_NEAR(state_.TotalPlayedTime, 8.0, 1e-9);
}

TEST_F(GameStateTest, OfflineSecondsAreMeasuredInUtcAndNeverNegative) {
  auto* gm = Add<GameManager>("gm");
  gm->GameState = &state_;
  // Leaves the end-of-play stamp from which the hour below is measured.
  state_.Update();
  engine_.clock().Advance(3600);
  // A stamp in local time would be off by the change of zone; 3600 shows that none is used.
  engine_.clock().SetFixedZoneOffset(-300);  // the player flew five hours west meanwhile
  gm->UpdateOfflineTimeSeconds();
  EXPECT_NEAR(gm->OfflineTimeSeconds, 3600, 1e-3);
  // The stamp now lies two hours ahead, so the difference of -7200 has to be held at 0.
  state_.EndPlayTime = GameState::NowEndPlaySeconds() + 7200;  // a clock set back
  gm->UpdateOfflineTimeSeconds();
  EXPECT_EQ(gm->OfflineTimeSeconds, 0);
}

TEST_F(GameStateTest, CoinsAndTicketsChangeTheWalletAndAnnounceTheTickets) {
  std::vector<int> tickets;
  state_.AdFreeTicketsChanged.Add([&](int count) { tickets.push_back(count); });
  state_.AddCoin(5);
  state_.AddCoin(-2);
  state_.AddAdFreeTicket(3);
  state_.AddAdFreeTicket(-1);
  EXPECT_EQ(state_.GetCoin(), 3);
  EXPECT_EQ(state_.GetAdFreeTicket(), 2);
  // The event carries the new total and not the change, and coins raise none: 3, then 3 - 1 = 2.
  EXPECT_EQ(tickets, (std::vector<int>{3, 2}));
}

// The current customer's wallet is remembered between questions; each way the wallets or the
// customer change must show.
TEST_F(GameStateTest, WalletQuestionsFollowTheCustomerAndEveryChangeOfTheWallets) {
  // Finds the first wallet of the current customer by a plain scan, or null. It returns the
  // address, so a remembered pointer or index into an older list fails the comparison.
  const auto fromScratch = [&]() -> const UserProperty* {
    for (const UserProperty& wallet : state_.Users)
      if (wallet.Name == state_.CurrentCustomer()) return &wallet;
    return nullptr;
  };
  const auto readBack = [&](std::vector<UserProperty> wallets) {
    GameState saved;
    saved.Users = std::move(wallets);
    SaveFileFormat::FromJson(SaveFileFormat::ToJson(saved), state_);
  };
  // The cases share one state and run in order. The list without C1 leaves the customer with no
  // wallet, so money and coins read 0 until SetCustomer adds it again.
  const struct {
    const char* change;
    std::function<void()> apply;
  } cases[] = {
      {"a new customer", [&] { state_.SetCustomer("C2"); }},
      {"back to the first customer", [&] { state_.SetCustomer("C1"); }},
      {"a save read with the wallets in another order", [&] { readBack({{"C2", 7, 70}, {"C1", 9, 90}}); }},
      {"a save read with a duplicate wallet", [&] { readBack({{"C2", 5, 50}, {"C1", 1, 10}, {"C1", 2, 20}}); }},
      {"a save read without the customer's wallet", [&] { readBack({{"C2", 4, 40}, {"C3", 3, 30}, {"C4", 2, 20}}); }},
      {"the wallet added again", [&] { state_.SetCustomer("C1"); }},
      {"a progression reset", [&] { state_.Reset(); }},
      {"a state copied in with as many wallets", [&] {
         // Same number of wallets, but richer by 1000 and in reverse order, so neither a
         // remembered position nor a count is enough.
         GameState other = state_;
         for (UserProperty& wallet : other.Users) wallet.Money += 1000;
         std::reverse(other.Users.begin(), other.Users.end());
         state_ = other;
       }},
  };
  for (const auto& c : cases) {
    state_.GetMoney();  // remembered before the change
    c.apply();
    const UserProperty* wallet = fromScratch();
    EXPECT_EQ(state_.GetUserProperty(), wallet) << c.change;
    EXPECT_EQ(state_.GetMoney(), wallet ? wallet->Money : 0) << c.change;
    EXPECT_EQ(state_.GetCoin(), wallet ? wallet->Gem : 0) << c.change;
  }
}

TEST_F(GameStateTest, TaskRecords) {
  state_.UpdateTask("C1", "Power", 5, 3);
  // The record is found by customer and name: the level goes from 5 to 7, while the 0 passed for
  // exp leaves the stored 3 in place. C2 gets a record of its own.
  state_.UpdateTask("C1", "Power", 7, 0);
  state_.UpdateTask("C2", "Power", 2, 0);
  EXPECT_EQ(state_.Tasks.size(), 2u);
  // Without a customer the question is about the current one, C1.
  EXPECT_EQ(state_.GetTaskLevel("Power"), 7);
  EXPECT_EQ(state_.GetTaskExp("C1", "Power"), 3);
  EXPECT_EQ(state_.GetTaskLevel("C2", "Power"), 2);
  state_.UpdateTask("C1", "Power", 99, 0);
  // 99 is the top level; raising it changes nothing.
  EXPECT_EQ(state_.IncreaseTaskLevel("C1", "Power"), 99);
  state_.IncreaseTaskExpCustom("C1", "Power", 4);
  // Power ends at 3 + 4 = 7, untouched by this call for a name without a record.
  state_.IncreaseTaskExp("C1", "Missing");
  EXPECT_EQ(state_.GetTaskExp("C1", "Power"), 7);
  state_.ResetTaskExp("C1", "Power");
  EXPECT_EQ(state_.GetTaskExp("C1", "Power"), 0);
  EXPECT_EQ(state_.IncreaseTaskLevel("C1", "Weight"), 1);  // a missing record is created first
  // One below the top, so adding 5 would overflow an int.
  state_.UpdateTask("C1", "Strength", 1, std::numeric_limits<int>::max() - 1);
  state_.IncreaseTaskExpCustom("C1", "Strength", 5);
  EXPECT_EQ(state_.GetTaskExp("C1", "Strength"), std::numeric_limits<int>::max()) << "stops at the top, never wraps";
}

// Lookups remember where they found a record; each way the records are rewritten must show.
TEST_F(GameStateTest, TaskLookupsFollowRecordsReadResetOrReadded) {
  state_.UpdateTask("C1", "Power", 3, 0);
  state_.UpdateTask("C1", "Weight", 4, 0);
  ASSERT_EQ(state_.GetTaskLevel("C1", "Power"), 3);
  ASSERT_EQ(state_.GetTaskLevel("C1", "Weight"), 4);

  // A save read into this state, as many records, in another order, with a duplicate: the first counts.
  GameState saved;
  // TaskProperty takes the name first and the customer second, the reverse of UpdateTask. Power
  // and Weight swap places, so a remembered position would return the other's level.
  saved.Tasks = {TaskProperty("Weight", "C1", 8, 0), TaskProperty("Power", "C1", 9, 0)};
  nlohmann::ordered_json json = SaveFileFormat::ToJson(saved);
  SaveFileFormat::FromJson(json, state_);
  EXPECT_EQ(state_.GetTaskLevel("C1", "Power"), 9);
  EXPECT_EQ(state_.GetTaskLevel("C1", "Weight"), 8);
  // Weight is gone and reads 0, although the list still has two records; raising it then adds it
  // at 1 and leaves Power's level alone.
  saved.Tasks = {TaskProperty("Power", "C1", 1, 0), TaskProperty("Power", "C1", 2, 0)};
  SaveFileFormat::FromJson(SaveFileFormat::ToJson(saved), state_);
  EXPECT_EQ(state_.GetTaskLevel("C1", "Power"), 1);
  EXPECT_EQ(state_.GetTaskLevel("C1", "Weight"), 0);
  state_.IncreaseTaskLevel("C1", "Weight");
  EXPECT_EQ(state_.GetTaskLevel("C1", "Weight"), 1);
  EXPECT_EQ(state_.GetTaskLevel("C1", "Power"), 1);

  // A progression reset empties the records; new ones come back in a new order.
  state_.Reset();
  // Taken after the reset, so it names the customer the new records belong to.
  const std::string& c = state_.CurrentCustomer();
  EXPECT_EQ(state_.GetTaskLevel(c, "Power"), 0);
  state_.UpdateTask(c, "Weight", 5, 0);
  state_.UpdateTask(c, "Power", 6, 0);
  state_.UpdateTask(c, "Extra", 7, 0);
  EXPECT_EQ(state_.GetTaskLevel(c, "Power"), 6);
  EXPECT_EQ(state_.GetTaskLevel(c, "Weight"), 5);
  EXPECT_EQ(state_.GetTaskLevel(c, "Extra"), 7);
}

TEST_F(GameStateTest, PurchaseRecordsAndNotices) {
  state_.Purchasing(IAPItem::IAP_REMOVE_ADS, "a");
  // A second purchase of one item adds a second record; clearing then removes the older one, a,
  // and leaves b.
  state_.Purchasing(IAPItem::IAP_REMOVE_ADS, "b");
  EXPECT_TRUE(state_.NoAdsPurchased());
  EXPECT_TRUE(state_.IsRestoredRemoveAds);
  EXPECT_FALSE(state_.NoAnyRemoveAdsPurchased());
  state_.ClearPurchasedData(IAPItem::IAP_REMOVE_ADS);
  ASSERT_EQ(state_.Purchasings.size(), 1u);
  EXPECT_EQ(state_.Purchasings[0].Receipt, "b");
  state_.RegisterIAPFirstTimePurchase("IAP_COIN_PACK_1", "r");
  // Registering again adds nothing, and the entry holds the store's product ID and not the name
  // passed in.
  state_.RegisterIAPFirstTimePurchase("IAP_COIN_PACK_1", "r2");
  EXPECT_EQ(state_.IAPFirstTimePurchased.size(), 1u);
  EXPECT_EQ(state_.IAPFirstTimePurchased[0].ProductID, "com.harbisk.cavolta.coinpack1");
  EXPECT_FALSE(state_.IsIAPFirstTimePurchaseBonusValid("IAP_COIN_PACK_1"));
  EXPECT_FALSE(state_.IsHasAnyItemPackNotice());
  // The notice is up while the first flag is true and the second false; with both true it is gone.
  state_.notiItemPack[ShopPopupOfferType::IAP_LEGENDARY_PACK] = {true, false};
  EXPECT_TRUE(state_.IsHasAnyItemPackNotice());
  state_.notiItemPack[ShopPopupOfferType::IAP_LEGENDARY_PACK] = {true, true};
  EXPECT_FALSE(state_.IsHasAnyItemPackNotice());
  EXPECT_TRUE(state_.IsHasAnyIAPShopNotice());
}

TEST_F(GameStateTest, TournamentNoticeReArmsAfterAWholeDay) {
  // 23 hours are not enough, exactly 24 are, and the stamp then moves to now, so the next day is
  // counted from there.
  state_.TournamentNotificationDateLastTime = DateTime::Now().AddHours(-23);
  state_.IsFirstDailyTournament = false;
  state_.CheckTournamentDailyNotice();
  EXPECT_FALSE(state_.IsFirstDailyTournament);
  state_.TournamentNotificationDateLastTime = DateTime::Now().AddHours(-24);
  state_.CheckTournamentDailyNotice();
  EXPECT_TRUE(state_.IsFirstDailyTournament);
  EXPECT_EQ(state_.TournamentNotificationDateLastTime, DateTime::Now());
}

TEST_F(GameStateTest, TutorialsAndOlderTutorialSteps) {
  int callbacks = 0;
  state_.SaveTutorialProgress(NewTutorialName::ManualSpeedUpTutorial, [&] { ++callbacks; });
  // Saving a finished tutorial again does not run its callback, so the count stays 1.
  state_.SaveTutorialProgress(NewTutorialName::ManualSpeedUpTutorial, [&] { ++callbacks; });
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(state_.IsTutorialManualTapFinish());
  EXPECT_TRUE(state_.IsFinishBeginningTutorial());
  EXPECT_EQ(state_.LatestStepNewTutorial(), NewTutorialName::ManualSpeedUpTutorial);
  state_.ClearNewTutorial(NewTutorialName::ManualSpeedUpTutorial);
  EXPECT_EQ(state_.LatestStepNewTutorial(), std::nullopt);
  state_.SaveTutorialProgress(NewTutorialName::AutoSpeedUpTutorial_2);
  EXPECT_TRUE(state_.IsTutorialAutoTapFinished());
  EXPECT_EQ(state_.LastViewedTutorial(), TutorialStates::EMPTY);
  // These older steps live in the customer's wallet record; the last entry of the list is the
  // answer.
  state_.GetUserProperty()->TutorialViewed = {TutorialStates::S9, TutorialStates::EndTutorial};
  EXPECT_TRUE(state_.IsTutorialViewed());
  EXPECT_EQ(state_.LastViewedTutorial(), TutorialStates::EndTutorial);
}

// The answers are remembered between questions; every way the list changes must show at once.
TEST_F(GameStateTest, FinishedTutorialsFollowEveryChangeOfTheList) {
  const auto finished = [&](NewTutorialName n) { return state_.IsTutorialFinished(n); };
  ASSERT_FALSE(finished(NewTutorialName::Prologue));
  state_.SaveTutorialProgress(NewTutorialName::Prologue);
  EXPECT_TRUE(finished(NewTutorialName::Prologue));
  state_.ClearNewTutorial(NewTutorialName::Prologue);
  EXPECT_FALSE(finished(NewTutorialName::Prologue));
  state_.SaveTutorialProgress(NewTutorialName::FirstBossTutorial);
  ASSERT_TRUE(finished(NewTutorialName::FirstBossTutorial));
  state_.ClearAllNewTutorialList();
  EXPECT_FALSE(finished(NewTutorialName::FirstBossTutorial));

  // A save read into this state whose list has as many entries, other names.
  state_.SaveTutorialProgress(NewTutorialName::FirstBossTutorial);
  ASSERT_TRUE(finished(NewTutorialName::FirstBossTutorial));
  GameState saved;
  // One entry replaces one entry, so comparing the sizes would keep the old answer.
  saved.FinishedNewTutorial = {std::string(ToString(NewTutorialName::Prologue))};
  SaveFileFormat::FromJson(SaveFileFormat::ToJson(saved), state_);
  EXPECT_FALSE(finished(NewTutorialName::FirstBossTutorial));
  EXPECT_TRUE(finished(NewTutorialName::Prologue));
}

TEST_F(GameStateTest, EquipmentOutfitsAndBodyType) {
  std::vector<std::string> tools;
  std::vector<BodyAvatarType> skins;
  state_.ToolEquipped.Add([&](const std::string& tool) { tools.push_back(tool); });
  state_.BodySkinShown.Add([&](BodyAvatarType type) { skins.push_back(type); });
  state_.AddNewEquipmentItem(5, 1, 0.1f, 0.1f);
  state_.AddNewEquipmentItem(12, 1, 0.1f, 0.1f);
  // ID 5 is already owned, so the call is ignored: two items remain and the level stays 1.
  state_.AddNewEquipmentItem(5, 3, 0.9f, 0.9f);
  ASSERT_EQ(state_.EquipmentItems.size(), 2u);
  EXPECT_EQ(state_.EquipmentItems[0].ID, 12);
  EXPECT_EQ(state_.GetEquipmentItem(5)->CurrentLevel, 1);
  state_.EquipEquipmentItem("tool");
  EXPECT_EQ(tools, std::vector<std::string>{"tool"});

  state_.UpdateCharacterBodySkinType(BodyAvatarType::MIDAS, false);
  // NONE does not replace what is worn: MIDAS stays current and is shown again, while
  // PreviousBodyAvatarType becomes NONE.
  state_.UpdateCharacterBodySkinType(BodyAvatarType::NONE, true);
  EXPECT_EQ(state_.CurrentBodyAvatarType, BodyAvatarType::MIDAS);
  EXPECT_EQ(state_.PreviousBodyAvatarType, BodyAvatarType::NONE);
  EXPECT_EQ(state_.CurrentEquipOutfit, "The Midas");
  state_.UpdateCharacterBodySkinWithOutfit(9);
  EXPECT_EQ(state_.CurrentBodyAvatarType, BodyAvatarType::DEFAULT);
  EXPECT_EQ(state_.CurrentEquipOutfit, "Default");
  // A preview shows the outfit's look and leaves what is worn.
  state_.ReviewCharacterBodySkinType(static_cast<int>(BodyAvatarType::MIDAS));
  EXPECT_EQ(state_.CurrentBodyAvatarType, BodyAvatarType::DEFAULT);
  // One notice for each of the four calls, the preview included.
  EXPECT_EQ(skins, (std::vector<BodyAvatarType>{BodyAvatarType::MIDAS, BodyAvatarType::MIDAS, BodyAvatarType::DEFAULT,
                                                BodyAvatarType::MIDAS}));
}

TEST_F(GameStateTest, SubmainRecordAndUserPropertyCounters) {
  state_.Submain.Update("Wall", 2);
  state_.Submain.Update("Wall", 3);
  EXPECT_EQ(state_.Submain.ItemsSet.size(), 1u);
  EXPECT_EQ(state_.Submain.GetItemMapSet("Wall"), 3);
  EXPECT_EQ(state_.Submain.GetItemMapSet("Floor"), -1);
  std::vector<std::pair<std::string, std::string>> sent;
  state_.UserPropertiesUpdate.Add([&](std::string n, std::string v) { sent.emplace_back(n, v); });
  state_.IncreaseFullAdsShown();
  state_.IncreaseFullAdsShown();
  state_.SetAttApproved(1);
  ASSERT_EQ(sent.size(), 3u);
  // Values go out as text and carry the running total, so the second call sends 2.
  EXPECT_EQ(sent[1], std::make_pair(std::string("full_ads_shown"), std::string("2")));
  EXPECT_EQ(sent[2], std::make_pair(std::string("att_approved"), std::string("1")));
}

// The owned products are kept beside the records: every way records come and go must move them.
TEST_F(GameStateTest, OwnedProductsFollowRecordsAddedClearedResetAndLoaded) {
  state_.Purchasing(IAPItem::IAP_CAT_OFFER, "a");
  state_.Purchasing(IAPItem::IAP_CAT_OFFER, "b");
  state_.Purchasing("com.harbisk.cavolta.doubleincome", "", "old");  // a record that kept no pack id
  state_.Purchasing(IAPItem::IAP_COIN_PACK_1, "c");
  EXPECT_TRUE(state_.CatOfferPurchased());
  EXPECT_TRUE(state_.DoubleIncomePurchased());
  EXPECT_FALSE(state_.NoAdsPurchased());

  state_.ClearPurchasedData(IAPItem::IAP_CAT_OFFER);
  EXPECT_TRUE(state_.CatOfferPurchased()) << "one record of two is left";
  state_.ClearPurchasedData(IAPItem::IAP_CAT_OFFER);
  EXPECT_FALSE(state_.CatOfferPurchased());
  // Removes the records the predicate picks and returns how many, here the one with receipt old.
  EXPECT_EQ(state_.ClearPurchaseRecords([](const Purchasing& p) { return p.Receipt == "old"; }), 1u);
  EXPECT_FALSE(state_.DoubleIncomePurchased());

  state_.Purchasing(IAPItem::IAP_REMOVE_ADS, "d");
  const auto loaded = SaveFileFormat::Read(SaveFileFormat::Write(state_));
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(loaded->NoAdsPurchased());
  EXPECT_FALSE(loaded->CatOfferPurchased());
  // A file's records replace the state's: what the file does not hold is not owned.
  GameState other;
  other.Purchasing(IAPItem::IAP_VIP_TICKET, "v");
  // state_ holds the coin pack and the removed ads here, so the VIP ticket of the other state must
  // go with its record.
  SaveFileFormat::FromJson(SaveFileFormat::ToJson(state_), other);
  EXPECT_FALSE(other.VipTicketPurchased());
  EXPECT_TRUE(other.NoAdsPurchased());

  state_.Reset();
  EXPECT_TRUE(state_.NoAdsPurchased());
}

TEST_F(GameStateTest, ResetKeepsLastingPurchasesAndResetsWhatIsWorn) {
  state_.Progress = 30;
  state_.Map = 3;
  state_.AddMoney(500, false);
  // Six records here and one below make the seven that the reset must keep, the coin pack's and
  // the subscription's among them.
  for (IAPItem item : {IAPItem::IAP_REMOVE_ADS, IAPItem::IAP_VIP_TICKET, IAPItem::IAP_DOUBLE_INCOME,
                       IAPItem::IAP_CAT_OFFER, IAPItem::IAP_COIN_PACK_2, IAPItem::IAP_SUBSCRIPTION})
    state_.Purchasing(item, "r");
  state_.Purchasing("com.harbisk.cavolta.catoffer", "", "old");  // a record without pack id
  state_.RegisterIAPFirstTimePurchase("IAP_COIN_PACK_2", "r");
  state_.AddNewEquipmentItem(4, 1, 0.1f, 0);
  state_.AddNewOutfitItem(1, "The Midas", "thumb");
  state_.UpdateCharacterBodySkinType(BodyAvatarType::MIDAS, false);
  state_.CurrentEquipItem = "Dumbbell";
  state_.SaveTutorialProgress(NewTutorialName::Prologue);

  state_.Reset();
  EXPECT_EQ(state_.Progress, 1);
  EXPECT_EQ(state_.Map, 1);
  // 100 at the start plus 500: money survives the reset.
  EXPECT_EQ(state_.GetMoney(), 600);
  EXPECT_TRUE(state_.NoAdsPurchased());
  EXPECT_TRUE(state_.VipTicketPurchased());
  EXPECT_TRUE(state_.DoubleIncomePurchased());
  EXPECT_TRUE(state_.CatOfferPurchased());
  EXPECT_EQ(state_.Purchasings.size(), 7u);  // the coin pack's record stays, so its transaction is never granted again
  // The first-purchase list does not survive, in contrast to the purchase records.
  EXPECT_TRUE(state_.IAPFirstTimePurchased.empty());
  EXPECT_TRUE(state_.EquipmentItems.empty());
  EXPECT_TRUE(state_.OutfitItems.empty());
  EXPECT_EQ(state_.CurrentBodyAvatarType, BodyAvatarType::DEFAULT);
  EXPECT_EQ(state_.CurrentEquipOutfit, "Default");
  EXPECT_EQ(state_.CurrentEquipItem, "20-MeatLeg_2_2");
  EXPECT_TRUE(state_.IsTutorialFinished(NewTutorialName::Prologue));
}

}  // namespace
