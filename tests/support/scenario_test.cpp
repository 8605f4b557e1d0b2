#include "support/scenario_test.h"

#include <unistd.h>

#include <filesystem>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/launch_options.h"
#include "core/time_sync.h"
#include "engine/files.h"

void ScenarioTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps apart runs of the same test from several checkouts at once.
  dir = ::testing::TempDir() + "/scenario_" + info->test_suite_name() + "_" + info->name() + "_" +
        std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  engine::files::EnsureDirectory(dir);
  TimeSync::Invalidate();
}

void ScenarioTest::TearDown() {
  LaunchOptions::Current() = LaunchOptions{};
  TimeSync::Invalidate();
  std::filesystem::remove_all(dir);
}

cavolta::DriverOptions ScenarioTest::Options() const {
  cavolta::DriverOptions o;
  o.mode = cavolta::DriverMode::Run;
  o.dataDir = dir;
  return o;
}

cavolta::DriverOptions ScenarioTest::OnlineOptions(const std::string& remoteConfig) const {
  const std::string file = dir + "-remote.json";
  engine::files::WriteFileAtomic(file, remoteConfig);
  cavolta::DriverOptions o = Options();
  o.remoteConfigFile = file;
  return o;
}

void ScenarioTest::Start(cavolta::Driver& driver) {
  std::string error;
  ASSERT_TRUE(driver.Start(error)) << error;
}

void ScenarioTest::Run(cavolta::Driver& driver, const std::vector<std::string>& lines) {
  int n = 0;
  for (const auto& line : lines) ASSERT_TRUE(driver.Execute(line, "script", ++n)) << line << ": " << err.str();
}

std::string ScenarioTest::Screen(cavolta::Driver& driver) {
  out.str("");
  Run(driver, {"ui"});
  return out.str();
}

GameState& ScenarioTest::State() { return *GameManager::Instance()->GameState; }

