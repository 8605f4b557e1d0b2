// Going to the background schedules the configured notifications on the phone, each once, with
// the room's income over the waiting time in the text; offline the last configuration serves.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/currency.h"
#include "core/game_state.h"
#include "engine/files.h"
#include "engine/log.h"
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

// The phone's schedule damaged on disk, one entry mistyped: going to the background still saves
// the game and schedules the configured notifications.
TEST_F(NotificationsScenario, AMistypedScheduleEntryNeverStopsThePauseSave) {
  auto options = Options();
  options.remoteConfigFile = remote;
  cavolta::Driver driver(options, out, err);
  Start(driver);
  Run(driver, {"wait 10", "pause", "resume", "quit"});
  const std::string schedule = dir + "/notifications.json";
  auto doc = nlohmann::json::parse(*engine::files::ReadFile(schedule));
  ASSERT_EQ(doc.size(), 2u);
  doc[0]["title"] = 5;
  doc.push_back({{"title", "old"}, {"group", "other"}, {"deliveryUtcMicros", 1e300}});
  ASSERT_TRUE(engine::files::WriteFileAtomic(schedule, doc.dump()));
  Run(driver, {"start", "wait 10", "tap 20"});
  std::filesystem::remove(dir + "/game-save.json");
  engine::LogCapture log;
  Run(driver, {"pause"});
  EXPECT_TRUE(std::filesystem::exists(dir + "/game-save.json"));
  EXPECT_TRUE(log.Contains("notification 0 skipped"));
  const std::string listing = Listing(driver);
  EXPECT_NE(listing.find("notifications: 3 scheduled"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Your boxer waits"), std::string::npos) << listing;
  Run(driver, {"resume"});
  driver.Quit();
}

}  // namespace
