// A configuration bundle published in cloud storage reaches the game's tables at start-up; a bad
// one is refused and the built-in tables serve; cloud storage that never answers does not hold
// start-up.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "engine/files.h"
#include "engine/log.h"
#include "services/game_analytics_manager.h"
#include "support/scenario_test.h"

namespace {

struct BundleScenario : ScenarioTest {
  std::string cloud, remote;

  void SetUp() override {
    ScenarioTest::SetUp();
    cloud = dir + "-cloud";
    remote = dir + "-remote.json";
    std::filesystem::remove_all(cloud);
    engine::files::EnsureDirectory(cloud + "/configs");
    const nlohmann::json config = {
        {"config_game",
         {{"data_version", {{{"from_app_version", "1.0.0"}, {"version", 2}, {"url", "/configs/v2.bundle"}}}}}}};
    engine::files::WriteFileAtomic(remote, config.dump());
  }
  void TearDown() override {
    std::filesystem::remove_all(cloud);
    std::filesystem::remove(remote);
    ScenarioTest::TearDown();
  }

  // The shipped main table with the first Power level's cost changed.
  static std::string MainTableCosting(int cost) {
    auto text = engine::files::ReadFile(engine::BuiltInResourceDir() + "/C1_A.json");
    nlohmann::json table = nlohmann::json::parse(*text);
    table["data"]["Power"]["1"]["_Cost"] = nlohmann::json::array();
    for (int i = 0; i < 11; ++i) table["data"]["Power"]["1"]["_Cost"].push_back(cost);
    return table.dump();
  }
  void Publish(const std::string& bytes) { engine::files::WriteFileAtomic(cloud + "/configs/v2.bundle", bytes); }
  static std::string BundleOf(const std::string& entry, const std::string& text) {
    return nlohmann::json{{"bundle", 1}, {"entries", {{entry, text}}}}.dump();
  }

  cavolta::DriverOptions BundleOptions() const {
    auto o = Options();
    o.remoteConfigFile = remote;
    o.bundlesDir = cloud;
    return o;
  }
  std::string PowerCost(cavolta::Driver& driver) {
    out.str("");
    Run(driver, {"text Canvas/MainScreen/EconomyPanel/Power/Cost"});
    return out.str();
  }
};

TEST_F(BundleScenario, ANewerTableIsDownloadedAndItsValuesUsedAlsoAfterARestart) {
  Publish(BundleOf("C1_A", MainTableCosting(777)));
  cavolta::Driver driver(BundleOptions(), out, err);
  Start(driver);
  Run(driver, {"wait 10"});
  EXPECT_EQ(PowerCost(driver), "777 \n");
  out.str("");
  Run(driver, {"bundles"});
  EXPECT_NE(out.str().find("downloaded configuration version 2"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("download /configs/v2.bundle ok"), std::string::npos) << out.str();
  EXPECT_EQ(GameAnalyticsManager::Instance()->CountOf("download_dlc_start"), 1);
  EXPECT_EQ(GameAnalyticsManager::Instance()->CountOf("download_dlc_end"), 1);

  // The next launch finds the version recorded and opens the stored file without a transfer.
  Run(driver, {"quit", "bundles fail", "start"});
  Run(driver, {"wait 10"});
  EXPECT_EQ(PowerCost(driver), "777 \n");
  driver.Quit();
}

TEST_F(BundleScenario, ABadBundleIsRefusedWithALogLineAndTheBuiltInTableServes) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"not a bundle", "{\"C1_A\": 1", "the downloaded bundle is broken"},
      {"an entry leaving the folder", BundleOf("../C1_A", MainTableCosting(777)), "is not a plain asset name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir);
    engine::files::EnsureDirectory(dir);
    Publish(c.bytes);
    engine::LogCapture log;
    cavolta::Driver driver(BundleOptions(), out, err);
    Start(driver);
    Run(driver, {"wait 10"});
    EXPECT_TRUE(GameManager::Instance()->LoadingStartGameFinished);
    EXPECT_EQ(PowerCost(driver), "5 \n");
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_FALSE(engine::files::Exists(dir + "/Bundles/configs/v2.bundle"));
    EXPECT_EQ(driver.engine().settings().GetInt("version", 0), 0);
    driver.Quit();
  }
}

TEST_F(BundleScenario, CloudStorageThatNeverAnswersDoesNotHoldStartUp) {
  Publish(BundleOf("C1_A", MainTableCosting(777)));
  cavolta::Driver driver(BundleOptions(), out, err);
  Run(driver, {"bundles never"});
  Start(driver);
  Run(driver, {"wait 15"});
  EXPECT_TRUE(GameManager::Instance()->LoadingStartGameFinished);
  EXPECT_EQ(PowerCost(driver), "5 \n");
  EXPECT_EQ(driver.engine().settings().GetInt("version", 0), 0);

  // Once storage answers again, the next launch downloads the bundle.
  Run(driver, {"quit", "bundles ok", "start"});
  Run(driver, {"wait 10"});
  EXPECT_EQ(PowerCost(driver), "777 \n");
  driver.Quit();
}

// A link planted among the game's own folders (the "Bundles" folder pointing elsewhere): the
// download is refused with a log line, nothing is written where the link points, and the built-in
// tables serve.
TEST_F(BundleScenario, APlantedBundlesLinkIsNeverWrittenThrough) {
  Publish(BundleOf("C1_A", MainTableCosting(777)));
  const std::string elsewhere = dir + "-elsewhere";
  std::filesystem::remove_all(elsewhere);
  engine::files::EnsureDirectory(elsewhere);
  std::filesystem::create_directory_symlink(elsewhere, dir + "/Bundles");
  engine::LogCapture log;
  cavolta::Driver driver(BundleOptions(), out, err);
  Start(driver);
  Run(driver, {"wait 10"});
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  EXPECT_TRUE(log.Contains("/Bundles is a link"));
  EXPECT_NE(PowerCost(driver), "777 \n");
  driver.Quit();
  std::filesystem::remove_all(elsewhere);
}

}  // namespace
