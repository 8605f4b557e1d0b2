// Damaged files and clocks a player can meet, played through the driver: a save damaged on disk
// with a good backup starts from the backup, a save holding broken floats still starts and saves,
// a broken configuration number keeps the offline-earnings cap and the settings store, a planted
// link beside the save is never followed, the files are private, and a start with the clock years
// ahead does not freeze the daily counters.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/driver.h"
#include "core/game_manager.h"
#include "core/game_profile_manager.h"
#include "core/game_state.h"
#include "core/save_file_format.h"
#include "core/save_manager.h"
#include "engine/files.h"
#include "engine/log.h"
#include "support/scenario_test.h"

namespace fs = std::filesystem;

namespace {

struct BadInputScenario : ScenarioTest {
  cavolta::DriverOptions Options() const {
    auto o = ScenarioTest::Options();
    o.offline = true;
    return o;
  }
  std::string SavePath() const { return dir + "/" + SaveManager::FileName; }
  std::string BackupPath() const { return SavePath() + SaveManager::BackupSuffix; }
  int KeptAside() const {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir))
      n += entry.path().filename().string().starts_with("game-save.json.bad-") ? 1 : 0;
    return n;
  }
  static unsigned Mode(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
  }
};

// Two runs of play leave a save and a backup; the save is then damaged as a bad disk or a broken
// copy would leave it.
TEST_F(BadInputScenario, ADamagedSaveWithAGoodBackupStartsFromTheBackup) {
  const auto deep = [](const std::string&) {
    return R"({"FirstVersion": "1.0.0", "Users": )" + std::string(200'000, '[') + std::string(200'000, ']') + "}";
  };
  const auto empty = [](const std::string&) { return std::string("{}"); };
  const auto member = [](const char* name, nlohmann::ordered_json value) {
    return [=](const std::string& good) {
      auto doc = nlohmann::ordered_json::parse(good);
      doc[name] = value;
      return doc.dump(2);
    };
  };
  const std::vector<std::pair<const char*, std::function<std::string(const std::string&)>>> damages{
      {"nested far too deep", deep},
      {"an empty object", empty},
      {"wallets of the wrong type", member("Users", "x")},
      {"a wallet of the wrong type", member("Users", nlohmann::ordered_json::array({1}))},
      {"progress of the wrong type", member("Progress", "3")},
  };
  for (const auto& [name, damage] : damages) {
    SCOPED_TRACE(name);
    fs::remove_all(dir);
    cavolta::Driver driver(Options(), out, err);
    Start(driver);
    Run(driver, {"wait 3", "tap 5", "wait 2", "quit", "start", "wait 3", "tap 5", "quit"});
    const auto backup = SaveFileFormat::Read(*engine::files::ReadFile(BackupPath()));
    ASSERT_TRUE(backup);
    ASSERT_TRUE(engine::files::WriteFileAtomic(SavePath(), damage(*engine::files::ReadFile(SavePath()))));
    engine::LogCapture log;
    Run(driver, {"start", "wait 3"});
    EXPECT_EQ(State().appOpenCounts, backup->appOpenCounts + 1);
    EXPECT_NEAR(State().GetMoney(), backup->GetMoney(), 0.5 * backup->GetMoney());
    EXPECT_GT(State().GetMoney(), 0);
    EXPECT_TRUE(log.Contains("Restored the state from the backup"));
    EXPECT_EQ(KeptAside(), 1);
    // The damaged file never becomes the backup: the next saves rotate only good ones.
    Run(driver, {"wait 12", "tap 1", "quit"});
    const auto text = engine::files::ReadFile(BackupPath());
    ASSERT_TRUE(text);
    std::string invalid;
    const auto after = SaveFileFormat::Read(*text, nullptr, &invalid);
    ASSERT_TRUE(after);
    EXPECT_EQ(invalid, "");
    EXPECT_GE(after->appOpenCounts, backup->appOpenCounts);
  }
}

TEST_F(BadInputScenario, ASaveHoldingBrokenFloatsStartsAndSavesWithThemRepaired) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 3", "quit"});
  auto doc = nlohmann::ordered_json::parse(*engine::files::ReadFile(SavePath()));
  doc["EquipmentItems"] = nlohmann::ordered_json::parse(R"([
      {"ID": 1, "CurrentLevel": 1, "CurrentIncomeAddOn": "NaN", "CurrentSpeedAddOn": "Infinity", "IsNewItem": false},
      {"ID": 2, "CurrentLevel": 1, "CurrentIncomeAddOn": 1e300, "CurrentSpeedAddOn": -1e39, "IsNewItem": false}])");
  ASSERT_TRUE(engine::files::WriteFileAtomic(SavePath(), doc.dump(2)));
  Run(driver, {"start", "wait 3"});
  ASSERT_EQ(State().EquipmentItems.size(), 2u);
  for (const auto& item : State().EquipmentItems) {
    EXPECT_EQ(item.CurrentIncomeAddOn, 0);
    EXPECT_EQ(item.CurrentSpeedAddOn, 0);
  }
  EXPECT_TRUE(std::isfinite(State().GetMoney()));
  Run(driver, {"quit"});
  const auto saved = SaveFileFormat::Read(*engine::files::ReadFile(SavePath()));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->appOpenCounts, 2);
}

TEST_F(BadInputScenario, AConfiguredDurationBeyondFloatRangeKeepsTheOfflineCapAndTheSettings) {
  const std::string remote = dir + "-remote.json";
  ASSERT_TRUE(engine::files::WriteFileAtomic(
      remote, R"({"config_offline": {"maxEarningMinute": 1e39, "earningFactor": 1e300, "thresholdMinute": 1e39}})"));
  auto options = ScenarioTest::Options();
  options.remoteConfigFile = remote;
  cavolta::Driver driver(options, out, err);
  Start(driver);
  Run(driver, {"wait 5", "quit", "clock +36000"});
  Start(driver);
  Run(driver, {"wait 5"});
  // Ten hours away pay the built-in two-hour cap at the built-in factor.
  const double income = State().TotalMoneyPerSecond();
  EXPECT_NEAR(State().OfflineEarningMoneyCanClaim, std::nearbyint(7200 * income * 0.35), 1);
  Run(driver, {"quit"});
  const std::string settings = *engine::files::ReadFile(dir + "/settings.json");
  EXPECT_EQ(settings.find("null"), std::string::npos) << settings;
  const auto doc = nlohmann::json::parse(settings);
  EXPECT_TRUE(doc.contains("first_version"));
  fs::remove(remote);
}

TEST_F(BadInputScenario, APlantedLinkBesideTheSaveIsNeverFollowed) {
  const std::string target = dir + "-target.txt";
  ASSERT_TRUE(engine::files::WriteFileAtomic(target, "keep me"));
  fs::create_symlink(target, SavePath() + ".tmp");
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 3", "quit"});
  EXPECT_EQ(*engine::files::ReadFile(target), "keep me");
  EXPECT_TRUE(SaveFileFormat::Read(*engine::files::ReadFile(SavePath())));
  fs::remove(target);
}

TEST_F(BadInputScenario, AFreshStartAtTheUsualUmaskKeepsTheFilesPrivate) {
  const mode_t old = ::umask(022);
  auto options = Options();
  options.dataDir = dir + "/data";  // made by the game
  cavolta::Driver driver(options, out, err);
  Start(driver);
  Run(driver, {"wait 3", "quit", "start", "wait 3", "quit"});
  ::umask(old);
  const std::string data = options.dataDir;
  EXPECT_EQ(Mode(data), 0700u);
  for (const char* name : {"game-save.json", "game-save.json.bak", "settings.json", "settings.json.bak"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(data + "/" + name));
    EXPECT_EQ(Mode(data + "/" + name), 0600u);
  }
}

TEST_F(BadInputScenario, AStartWithTheClockYearsAheadDoesNotFreezeTheDailyCounters) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 3", "quit", "clock +3650d", "start", "wait 3", "quit", "clock -3650d", "start", "wait 3"});
  const DateTime now = DateTime::Now();
  EXPECT_LE(State().CurrentPlayingGameDate.Ticks(), now.Ticks());
  EXPECT_EQ(State().CurrentPlayingGameDate.Date().Ticks(), now.Date().Ticks());
  EXPECT_LE(State().startTimeWatchFreeRWAds.Ticks(), now.Ticks());
  driver.Quit();
}

TEST_F(BadInputScenario, OneMalformedSettingsEntryLosesOnlyThatEntry) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 3", "quit"});
  const std::string path = dir + "/settings.json";
  auto doc = nlohmann::json::parse(*engine::files::ReadFile(path));
  ASSERT_TRUE(doc.contains("first_version"));
  // As an earlier version online would have left it: its first version and its A/B assignment.
  doc["first_version"] = {{"t", "s"}, {"v", "0.9.0"}};
  doc["ab_id"] = {{"t", "s"}, {"v", "A"}};
  doc["GameProfileManager_lowFPS"] = {{"t", "i"}, {"v", "twenty"}};
  doc["broken"] = 5;
  ASSERT_TRUE(engine::files::WriteFileAtomic(path, doc.dump(1)));
  Run(driver, {"start", "wait 3", "quit"});
  const auto after = nlohmann::json::parse(*engine::files::ReadFile(path));
  EXPECT_EQ(after["first_version"]["v"], "0.9.0");
  EXPECT_EQ(after["ab_id"]["v"], "A");
  EXPECT_FALSE(after.contains("broken"));
}

TEST_F(BadInputScenario, AnOpenCountAtTheTopOfItsRangeStaysThere) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 3", "quit"});
  auto doc = nlohmann::ordered_json::parse(*engine::files::ReadFile(SavePath()));
  doc["appOpenCounts"] = std::numeric_limits<int>::max();  // years of starts, no sooner
  ASSERT_TRUE(engine::files::WriteFileAtomic(SavePath(), doc.dump(2)));
  Run(driver, {"start", "wait 3"});
  EXPECT_EQ(State().appOpenCounts, std::numeric_limits<int>::max());
  driver.Quit();
}

TEST_F(BadInputScenario, ARemoteConfigurationNestedFarTooDeepStartsWithTheBuiltInValues) {
  const std::string remote = dir + "-remote.json";
  ASSERT_TRUE(engine::files::WriteFileAtomic(remote, R"({"config_profile": {"lowFPS": 22}, "deep": )" +
                                                         std::string(200'000, '[') + std::string(200'000, ']') + "}"));
  auto options = ScenarioTest::Options();
  options.remoteConfigFile = remote;
  cavolta::Driver driver(options, out, err);
  Start(driver);
  Run(driver, {"wait 5"});
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_TRUE(GameManager::Instance()->LoadingStartGameFinished);
  EXPECT_NE(GameProfileManager::Instance()->lowFPS(), 22);
  driver.Quit();
  fs::remove(remote);
}

}  // namespace

