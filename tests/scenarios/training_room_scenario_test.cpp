// The training room through the driver on a fresh data folder: the top bar and the upgrade rows,
// the cycle's payout, a tap, an upgrade click, and offline earnings after time away.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/driver.h"
#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/launch_options.h"
#include "core/time_sync.h"
#include "engine/files.h"
#include "room/game_room_manager.h"

namespace {

struct TrainingRoomScenario : ::testing::Test {
  std::string dir;
  std::ostringstream out, err;

  void SetUp() override {
    dir = ::testing::TempDir() + "/room_scenario_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    engine::files::EnsureDirectory(dir);
    TimeSync::Invalidate();
  }
  void TearDown() override {
    LaunchOptions::Current() = LaunchOptions{};
    TimeSync::Invalidate();
  }
  cavolta::DriverOptions Options() {
    cavolta::DriverOptions o;
    o.mode = cavolta::DriverMode::Run;
    o.dataDir = dir;
    o.offline = true;
    return o;
  }
  void Run(cavolta::Driver& driver, const std::vector<std::string>& lines) {
    int n = 0;
    for (const auto& line : lines) ASSERT_TRUE(driver.Execute(line, "script", ++n)) << line << ": " << err.str();
  }
  static GameState& State() { return *GameManager::Instance()->GameState; }
};

TEST_F(TrainingRoomScenario, TheTopBarAndRowsShowAndTheCyclePays) {
  cavolta::Driver driver(Options(), out, err);
  std::string error;
  ASSERT_TRUE(driver.Start(error)) << error;
  Run(driver, {"wait 5"});
  ASSERT_TRUE(GameRoomManager::Instance()->IsRoomSceneLoaded());
  out.str("");
  Run(driver, {"ui"});
  const std::string screen = out.str();
  EXPECT_NE(screen.find("MoneyValue: "), std::string::npos) << screen;
  EXPECT_NE(screen.find("CoinValue: 0"), std::string::npos) << screen;
  EXPECT_NE(screen.find("ProgressPercent: "), std::string::npos) << screen;
  EXPECT_NE(screen.find("Power/Level: Level 1 (0/10)"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Weight/Level: Level 1 (0/10)"), std::string::npos) << screen;
  EXPECT_NE(screen.find("[button] Canvas/MainScreen/EconomyPanel/Power/None"), std::string::npos) << screen;

  // Balanced generators at the start of their level: a 2 s cycle paying both incomes.
  const double income = State().TotalMoneyPerSecond();
  ASSERT_GT(income, 0);
  EXPECT_FLOAT_EQ(State().TotalSpeedFactor(), 2.0f);
  const double money = State().GetMoney(), earned = State().MoneyEarned;
  Run(driver, {"wait 10"});
  EXPECT_NEAR(State().GetMoney() - money, 5 * income, income);
  EXPECT_NEAR(State().MoneyEarned - earned, State().GetMoney() - money, 1e-9);
  Run(driver, {"tap"});
  EXPECT_FLOAT_EQ(State().TotalSpeedFactor(), 0.4f);

  // An upgrade click buys a step at the table's cost and raises the income.
  const double before = State().GetMoney();
  Run(driver, {"click Power/None"});
  EXPECT_EQ(State().GetTaskExp("C1", "Power"), 1);
  EXPECT_NEAR(before - State().GetMoney(), 5, 2 * income);
  EXPECT_GT(State().TotalMoneyPerSecond(), income);
  State().SetMoney(0);
  Run(driver, {"click Power/None"});
  EXPECT_EQ(State().GetTaskExp("C1", "Power"), 1);
  driver.Quit();
}

TEST_F(TrainingRoomScenario, OfflineEarningsAfterTimeAwayCanBeClaimed) {
  {
    cavolta::Driver driver(Options(), out, err);
    std::string error;
    ASSERT_TRUE(driver.Start(error)) << error;
    Run(driver, {"wait 5"});
    State().Progress = 2;  // the pet's icon shows from level 2
    Run(driver, {"quit", "clock +3600", "start", "wait 5"});
    const double income = State().TotalMoneyPerSecond();
    EXPECT_NEAR(State().OfflineEarningMoneyCanClaim, std::nearbyint(3600 * income * 0.35), 1);
    const double money = State().GetMoney();
    const double claim = State().OfflineEarningMoneyCanClaim;
    Run(driver, {"click OfflineEarningIcon", "wait 1", "click Claim", "frames 2"});
    EXPECT_NEAR(State().GetMoney(), money + claim, 5 * income);
    EXPECT_EQ(State().OfflineEarningMoneyCanClaim, 0);
    driver.Quit();
  }
}

}  // namespace
