// Damaged files and clocks a player can meet, played through the driver: a save damaged on disk
// with a good backup starts from the backup, a save holding broken floats still starts and saves,
// a broken configuration number keeps the offline-earnings cap and the settings store, a planted
// link beside the save is never followed, the files are private, and a start with the clock years
// ahead does not freeze the daily counters.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/driver.h"
#include "core/equipment_database.h"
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

// One member of the save damaged where the rest still reads (the diamonds bought two runs ago):
// the start takes that member from the good backup with a log line, and the next saves never
// put the damaged file over the backup.
TEST_F(BadInputScenario, ADamagedMemberWithAGoodBackupStartsWithTheBackupsValue) {
  cavolta::Driver driver(ScenarioTest::OnlineOptions(), out, err);
  Start(driver);
  Run(driver, {"wait 8", "store buy IAP_COIN_PACK_1", "wait 3", "quit", "start", "wait 3", "tap 5", "quit"});
  const auto backup = SaveFileFormat::Read(*engine::files::ReadFile(BackupPath()));
  ASSERT_TRUE(backup);
  const int diamonds = backup->GetUserProperty()->Gem;
  ASSERT_GT(diamonds, 0);
  auto doc = nlohmann::ordered_json::parse(*engine::files::ReadFile(SavePath()));
  doc["Users"][0]["Gem"] = "";
  const int opens = doc["appOpenCounts"];
  ASSERT_GT(opens, backup->appOpenCounts);
  ASSERT_TRUE(engine::files::WriteFileAtomic(SavePath(), doc.dump(2)));
  engine::LogCapture log;
  Run(driver, {"start", "wait 3"});
  EXPECT_EQ(State().GetCoin(), diamonds);
  EXPECT_EQ(State().appOpenCounts, opens + 1);  // the rest is the save's own
  EXPECT_TRUE(log.Contains("Save member /Users/0/Gem was damaged; took the backup's value."));
  EXPECT_EQ(KeptAside(), 1);
  Run(driver, {"wait 12", "tap 1", "quit"});
  std::string invalid;
  std::vector<std::string> fallbacks;
  const auto after = SaveFileFormat::Read(*engine::files::ReadFile(BackupPath()), nullptr, &invalid, &fallbacks);
  ASSERT_TRUE(after);
  EXPECT_EQ(invalid, "");
  EXPECT_TRUE(fallbacks.empty());
  EXPECT_EQ(after->GetUserProperty()->Gem, diamonds);
  EXPECT_EQ(SaveFileFormat::Read(*engine::files::ReadFile(SavePath()))->GetUserProperty()->Gem, diamonds);
}

// Numbers no play reaches, as an edit or a broken disk leaves them: equipment add-ons that would
// make money fall or pay absurd sums, a level below the first, a generator's upgrades at the
// bottom of int. The start holds each to the tables' range with a log line and play goes on.
TEST_F(BadInputScenario, NumbersNoPlayReachesAreHeldToTheTablesAtStart) {
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 3", "quit"});
  auto doc = nlohmann::ordered_json::parse(*engine::files::ReadFile(SavePath()));
  doc["EquipmentItems"] = nlohmann::ordered_json::parse(R"([
      {"ID": 1, "CurrentLevel": -1, "CurrentIncomeAddOn": -5, "CurrentSpeedAddOn": 0, "IsNewItem": false},
      {"ID": 0, "CurrentLevel": 1, "CurrentIncomeAddOn": 1e30, "CurrentSpeedAddOn": 1e30, "IsNewItem": false}])");
  for (auto& task : doc["Tasks"]) task["Exp"] = std::numeric_limits<int>::min();
  ASSERT_TRUE(engine::files::WriteFileAtomic(SavePath(), doc.dump(2)));
  engine::LogCapture log;
  Run(driver, {"start", "wait 3"});
  float income = 0;
  for (const auto& item : State().EquipmentItems) {
    const auto row = EquipmentDatabase::GetEquipmentItem(item.ID);
    ASSERT_TRUE(row);
    EXPECT_GE(item.CurrentLevel, 1);
    EXPECT_LE(item.CurrentLevel, row->Max_level_upgrade);
    EXPECT_GE(item.CurrentIncomeAddOn, std::min(row->Base_income, row->Max_income));
    EXPECT_LE(item.CurrentIncomeAddOn, std::max(row->Base_income, row->Max_income));
    EXPECT_LE(item.CurrentSpeedAddOn, std::max(row->Base_speed, row->Max_speed));
    income += std::max(row->Base_income, row->Max_income);
  }
  EXPECT_LE(State().TotalIncomeAddonPercent(), income + 1e-4f);
  EXPECT_TRUE(log.Contains("held to the table's"));
  for (const auto& task : State().Tasks) EXPECT_GE(task.Exp, 0);
  const double before = State().GetMoney();
  Run(driver, {"wait 5", "tap 5", "wait 2"});
  EXPECT_GT(State().GetMoney(), before);
  EXPECT_LT(State().GetMoney(), before + 1e9);
  Run(driver, {"click Weight/None"});
}

// The stand-in store's receipts as an edit or a broken disk leaves them, one entry mistyped: the
// game starts online and offline, the store keeps the purchase beside it and says what it skipped.
TEST_F(BadInputScenario, AMistypedReceiptNeitherStopsTheStartNorLosesTheOtherPurchases) {
  const std::string receipts = dir + "/store-receipts.json";
  ASSERT_TRUE(engine::files::WriteFileAtomic(receipts, R"({"nextSerial": 4, "transactions": [
      {"id": "T1", "productId": "com.harbisk.cavolta.remove_ad", "kind": 1, "state": "finished",
       "purchaseUtcMicros": 1700000000000000, "expiryUtcMicros": 0, "isFreeTrial": false},
      {"id": 5, "productId": "com.harbisk.cavolta.coinpack1", "kind": "consumable", "purchaseUtcMicros": null},
      {"id": "T3", "productId": "com.harbisk.cavolta.subsnoads30", "kind": 2, "state": "finished",
       "purchaseUtcMicros": 1e300, "expiryUtcMicros": 9223372036854775807}]})"));
  engine::LogCapture log;
  cavolta::Driver driver(ScenarioTest::OnlineOptions(), out, err);
  Start(driver);
  Run(driver, {"wait 8", "store restore", "wait 3"});
  EXPECT_TRUE(log.Contains("transaction 1 skipped"));
  EXPECT_TRUE(State().HasPurchasing("com.harbisk.cavolta.remove_ad"));
  EXPECT_TRUE(State().IsGoldMembershipSubscriptionPurchased);
  EXPECT_GT(State().GoldMembershipPurchasedDay, DateTime(9999, 12, 31));  // held to the calendar
  out.str("");
  Run(driver, {"store"});
  EXPECT_NE(out.str().find("T1 com.harbisk.cavolta.remove_ad finished"), std::string::npos) << out.str();
  Run(driver, {"quit", "network off", "start", "wait 3"});
  EXPECT_TRUE(GameManager::Instance()->LoadingStartGameFinished);
}

// A pipe planted where the save goes and a link to an endless device where the settings go: the
// start does not hang or run out of memory; both are refused with a log line and play starts.
TEST_F(BadInputScenario, APipeOrADeviceInPlaceOfAFileIsRefusedAndTheGameStarts) {
  ASSERT_EQ(::mkfifo(SavePath().c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir + "/settings.json");
  engine::LogCapture log;
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 3", "tap 3", "quit"});
  EXPECT_TRUE(log.Contains("Refused to read " + SavePath() + ": not a regular file"));
  EXPECT_TRUE(log.Contains("settings.json: not a regular file"));
  EXPECT_TRUE(SaveFileFormat::Read(*engine::files::ReadFile(SavePath())));
}

// Every kill during a write leaves a temporary beside the file; the next start removes them.
TEST_F(BadInputScenario, TemporariesLeftByAKilledRunAreRemovedAtTheNextStart) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);  // a run that has ended
  cavolta::Driver driver(Options(), out, err);
  Start(driver);
  Run(driver, {"wait 3", "quit"});
  std::vector<std::string> left;
  for (const char* name : {"game-save.json", "settings.json", "store-receipts.json"}) {
    left.push_back(dir + "/" + name + ".tmp-" + std::to_string(pid) + "-" + std::to_string(left.size()) + "-5e1f");
    ASSERT_TRUE(engine::files::WriteFileAtomic(left.back(), "cut short"));
  }
  Run(driver, {"start", "wait 3"});
  for (const auto& path : left) EXPECT_FALSE(fs::exists(path)) << path;
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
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
  // Repaired to 0 as read, then held to the table: a first level's add-ons.
  for (const auto& item : State().EquipmentItems) {
    const auto row = EquipmentDatabase::GetEquipmentItem(item.ID);
    ASSERT_TRUE(row);
    EXPECT_FLOAT_EQ(item.CurrentIncomeAddOn, std::min(row->Base_income, row->Max_income));
    EXPECT_FLOAT_EQ(item.CurrentSpeedAddOn, std::min(row->Base_speed, row->Max_speed));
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

