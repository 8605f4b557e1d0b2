// Going to the background schedules the configured notifications on the phone, each once, with
// the room's income over the waiting time in the text; offline the last configuration serves.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/currency.h"
#include "core/game_state.h"
#include "engine/files.h"
#include "support/scenario_test.h"

namespace {

struct NotificationsScenario : ScenarioTest {
  std::string remote;
  void SetUp() override {
    ScenarioTest::SetUp();
    remote = dir + "-remote.json";
    const nlohmann::json config = {
        {"config_pn",
         {{{"Time", 120}, {"Title", "Your boxer waits"}, {"Content", "[MONEY] earned while you were away"}},
          {{"Time", 1440}, {"Title", "[MONEY] day"}, {"Content", "Come back"}}}}};
    engine::files::WriteFileAtomic(remote, config.dump());
  }
  void TearDown() override {
    std::filesystem::remove(remote);
    ScenarioTest::TearDown();
  }
  std::string Listing(cavolta::Driver& driver) {
    out.str("");
    Run(driver, {"notifications"});
    return out.str();
  }
};

TEST_F(NotificationsScenario, ThreePausesLeaveEachNotificationOnceWithTheMoneyText) {
  auto options = Options();
  options.remoteConfigFile = remote;
  cavolta::Driver driver(options, out, err);
  Start(driver);
  Run(driver, {"wait 10", "tap 20"});
  EXPECT_EQ(Listing(driver), "notifications: 0 scheduled\n");
  for (int i = 0; i < 3; ++i) Run(driver, {"pause", "wait 1m", "resume", "wait 5"});

  const std::string money = Currency::KiloFormat(State().TotalMoneyPerSecond() * 120 * 60);
  ASSERT_GT(State().TotalMoneyPerSecond(), 0);
  const std::string expected = "notifications: 2 scheduled\n"
                               "  in 118.9 min [harbisk] Your boxer waits: " + money + " earned while you were away\n"
                               "  in 1438.9 min [harbisk] [MONEY] day: Come back\n";
  EXPECT_EQ(Listing(driver), expected);

  // Offline on the next launch, the configuration cached at the last online start serves.
  Run(driver, {"quit", "network off", "start", "wait 10", "pause", "resume"});
  const std::string listing = Listing(driver);
  EXPECT_NE(listing.find("notifications: 2 scheduled"), std::string::npos) << listing;
  EXPECT_NE(listing.find("in 120.0 min [harbisk] Your boxer waits"), std::string::npos) << listing;
  driver.Quit();
}

}  // namespace
