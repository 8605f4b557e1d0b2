// The training room through the driver on a fresh data folder: the top bar and the upgrade rows,
// the cycle's payout and the level bar, a tap, upgrade clicks with and without the money, the
// level-up button, and offline earnings after time away, with their cap.
#include <gtest/gtest.h>

#include <cmath>

#include "app/driver.h"
#include "core/currency.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/main_database.h"
#include "core/new_tutorial_system_database.h"
#include "room/economy_database.h"
#include "room/economy_item.h"
#include "room/game_room_manager.h"
#include "room/head_menu.h"
#include "support/scenario_test.h"

namespace {

struct TrainingRoomScenario : ScenarioTest {
  cavolta::DriverOptions Options() const {
    auto o = ScenarioTest::Options();
    o.offline = true;
    return o;
  }
  // The money text follows the state when each cycle's flying icons land: at most one cycle behind.
  static bool MoneyTextFollowsTheState(const std::string& screen) {
    for (double money : {State().GetMoney(), State().GetMoney() - State().TotalMoneyPerSecond()})
      if (screen.find("MoneyValue: " + Currency::KiloFormat(money) + "\n") != std::string::npos) return true;
    return false;
  }
};

TEST_F(TrainingRoomScenario, TheTopBarAndRowsShowAndTheCyclePays) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 5"});
  ASSERT_TRUE(GameRoomManager::Instance()->IsRoomSceneLoaded());
  const std::string& customer = State().CurrentCustomer();
  const auto power = MainDatabase::GetPower(customer, 0);
  const auto weight = MainDatabase::GetWeight(customer, 0);
  const auto level = MainDatabase::GetLevelInfo(customer, State().Map, State().Progress);
  ASSERT_TRUE(power && weight && level);
  const int steps = power->GetInfoDatabase().Exp;
  out.str("");
  Run(driver, {"ui"});
  std::string screen = out.str();
  EXPECT_TRUE(MoneyTextFollowsTheState(screen)) << screen;
  EXPECT_NE(screen.find("CoinValue: 0"), std::string::npos) << screen;
  EXPECT_NE(screen.find("[slider] Canvas/MainScreen/TopBar/UserProgress/ProgressBar: "), std::string::npos) << screen;
  const auto percent = [&] {
    return std::to_string(static_cast<long long>(std::nearbyint(State().MoneyEarned / level->Target * 100))) + "%";
  };
  EXPECT_NE(screen.find("ProgressPercent: " + percent()), std::string::npos) << screen;
  EXPECT_NE(screen.find("Power/Level: Level 1 (0/" + std::to_string(steps) + ")"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Weight/Level: Level 1 (0/" + std::to_string(weight->GetInfoDatabase().Exp) + ")"),
            std::string::npos)
      << screen;
  const std::string costText = " \n";  // the readout drops the cost's sprite markup
  EXPECT_NE(screen.find("Power/Cost: " + Currency::KiloFormat(power->GetCostDatabase(0)) + costText), std::string::npos)
      << screen;
  EXPECT_NE(screen.find("Weight/Cost: " + Currency::KiloFormat(weight->GetCostDatabase(0)) + costText),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("[button] Canvas/MainScreen/EconomyPanel/Power/None"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("BtnLevelUp"), std::string::npos) << screen;

  // Balanced generators at the start of their level: a 2 s cycle paying both incomes.
  const double income = State().TotalMoneyPerSecond();
  EXPECT_DOUBLE_EQ(income, power->GetIncomeDatabase(0) + weight->GetIncomeDatabase(0));
  EXPECT_FLOAT_EQ(State().TotalSpeedFactor(), 2.0f);
  // From one payout to the next: nothing for 118 frames, one payout by the 120th.
  const double start = State().GetMoney();
  for (int i = 0; i < 200 && State().GetMoney() == start; ++i) Run(driver, {"frames 1"});
  ASSERT_DOUBLE_EQ(State().GetMoney(), start + income);
  const double money = State().GetMoney(), earned = State().MoneyEarned;
  Run(driver, {"frames 118"});
  EXPECT_DOUBLE_EQ(State().GetMoney(), money);
  Run(driver, {"frames 3"});
  EXPECT_DOUBLE_EQ(State().GetMoney(), money + income);
  Run(driver, {"wait 10"});
  EXPECT_NEAR(State().GetMoney(), money + 6 * income, 1e-9);
  // The level bar grows by the money earned.
  EXPECT_NEAR(State().MoneyEarned - earned, State().GetMoney() - money, 1e-9);
  EXPECT_NEAR(HeadMenu::Instance()->GetProgress(), State().MoneyEarned / level->Target, 1e-6);

  // A tap shortens the running cycle by the tap factor; the normal cycle returns after it.
  Run(driver, {"tap"});
  EXPECT_FLOAT_EQ(State().TotalSpeedFactor(), 2.0f * GameRoomManager::Instance()->TapIncomeDelta());
  EXPECT_LE(GameRoomManager::Instance()->CycleCountdown(), 2.0f * GameRoomManager::Instance()->TapIncomeDelta());
  Run(driver, {"wait 1"});
  EXPECT_FLOAT_EQ(State().TotalSpeedFactor(), 2.0f);

  // An upgrade click buys a step at the table's cost and raises the income.
  EconomyItem* row = GameRoomManager::Instance()->Power()->Row();
  ASSERT_NE(row, nullptr);
  State().SetMoney(power->GetCostDatabase(0));
  Run(driver, {"click Power/None"});
  EXPECT_EQ(State().GetTaskExp(customer, "Power"), 1);
  EXPECT_LT(State().GetMoney(), income);  // the cost taken; at most one payout in the frame
  EXPECT_DOUBLE_EQ(State().TotalMoneyPerSecond(), power->GetIncomeDatabase(1) + weight->GetIncomeDatabase(0));
  out.str("");
  Run(driver, {"ui"});
  screen = out.str();
  EXPECT_NE(screen.find("Power/Level: Level 1 (1/" + std::to_string(steps) + ")"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Power/Cost: " + Currency::KiloFormat(power->GetCostDatabase(1)) + costText), std::string::npos)
      << screen;
  // Without the money: no step, and the row plays its not-enough-money hint.
  State().SetMoney(0);
  const int hints = row->notEnoughMoneyPlays;
  Run(driver, {"click Power/None"});
  EXPECT_EQ(State().GetTaskExp(customer, "Power"), 1);
  EXPECT_EQ(row->notEnoughMoneyPlays, hints + 1);

  // A full level bar with the auto-tap tutorial finished shows the level-up button.
  State().SaveTutorialProgress(NewTutorialName::AutoSpeedUpTutorial);
  State().MoneyEarned = level->Target;
  Run(driver, {"frames 2"});
  out.str("");
  Run(driver, {"ui"});
  screen = out.str();
  EXPECT_NE(screen.find("[button] Canvas/MainScreen/TopBar/UserProgress/BtnLevelUp"), std::string::npos) << screen;
  EXPECT_NE(screen.find("ProgressPercent: 100%"), std::string::npos) << screen;
  driver.Quit();
}

TEST_F(TrainingRoomScenario, OfflineEarningsAfterTimeAwayCanBeClaimed) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 5"});
  State().Progress = 2;  // the pet's icon shows from level 2
  Run(driver, {"quit", "clock +3600", "start", "wait 5"});
  const double income = State().TotalMoneyPerSecond();
  EXPECT_NEAR(State().OfflineEarningMoneyCanClaim, std::nearbyint(3600 * income * 0.35), 1);
  double money = State().GetMoney();
  double claim = State().OfflineEarningMoneyCanClaim;
  Run(driver, {"click OfflineEarningIcon", "wait 1", "click Claim", "frames 2"});
  EXPECT_NEAR(State().GetMoney(), money + claim, 5 * income);
  EXPECT_EQ(State().OfflineEarningMoneyCanClaim, 0);

  // Ten hours away: paid up to the two-hour cap.
  Run(driver, {"quit", "clock +36000", "start", "wait 5"});
  EXPECT_NEAR(State().OfflineEarningMoneyCanClaim, std::nearbyint(7200 * income * 0.35), 1);
  money = State().GetMoney();
  claim = State().OfflineEarningMoneyCanClaim;
  Run(driver, {"click OfflineEarningIcon", "wait 1", "click Claim", "frames 2"});
  EXPECT_NEAR(State().GetMoney(), money + claim, 5 * income);
  EXPECT_EQ(State().OfflineEarningMoneyCanClaim, 0);
  driver.Quit();
}

TEST_F(TrainingRoomScenario, ALevelOnePlayerIsNotPaidForTimeInTheBackground) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 5", "tap 10", "pause", "wait 2h", "resume", "wait 5"});
  EXPECT_EQ(State().Progress, 1);
  EXPECT_EQ(State().OfflineEarningMoneyCanClaim, 0);
  EXPECT_EQ(State().OfflineEarningTimeCanClaim, 0);
  driver.Quit();
}

TEST_F(TrainingRoomScenario, EachCycleFliesItsMoneyAndShowsItsAmount) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 3", "click EconomyPanel/Power/None", "wait 3"});
  ASSERT_GT(State().TotalMoneyPerSecond(), 0);
  const std::string screen = Screen(driver);
  EXPECT_NE(screen.find("Canvas/Effects/MoneyNumber(Clone): " + Currency::KiloFormat(State().TotalMoneyPerSecond())),
            std::string::npos)
      << screen;
  // Once the icons have landed, the money text is the state's money.
  Run(driver, {"frames 70"});
  const std::string later = Screen(driver);
  EXPECT_TRUE(MoneyTextFollowsTheState(later)) << later;
  driver.Quit();
}

}  // namespace
