#pragma once
// The whole game booted the way `cavolta run` boots it, on a fresh temporary data folder.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/driver.h"

class GameState;

class ScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // `cavolta run` options on this test's data folder.
  cavolta::DriverOptions Options() const;
  // The same with a remote configuration (a JSON object of keys) that comes online.
  cavolta::DriverOptions OnlineOptions(const std::string& remoteConfig = "{}") const;
  // Starts (or starts again) the game.
  void Start(cavolta::Driver& driver);
  // Runs script lines; the first failing line fails the test with what the driver printed.
  void Run(cavolta::Driver& driver, const std::vector<std::string>& lines);
  // The `ui` read-out.
  std::string Screen(cavolta::Driver& driver);
  static GameState& State();

  std::string dir;
  std::ostringstream out, err;
};
