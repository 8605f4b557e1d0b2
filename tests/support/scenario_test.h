#pragma once
// The whole game booted the way `cavolta run` boots it, on a fresh temporary data folder.
//
// Fresh games start with the tutorial switched off, as a device gets it from the remote
// configuration: every switch of "config_tutorial_v2" off, in the configuration the local service
// serves and in the copy the device keeps for offline starts. A test that plays the tutorial sets
// `withTutorial` before it starts the game.
#include <gtest/gtest.h>

#include <optional>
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
  // Starts (or starts again) the game; unless `withTutorial`, with the tutorial switched off,
  // and a fresh game then plays on until the player has skipped its opening story.
  void Start(cavolta::Driver& driver);
  void SkipOpeningStory(cavolta::Driver& driver);
  // With the tutorial on: plays a fresh game's opening as a player would (the three beginning
  // boss fights, the story, the prologue's dialogue, the upgrades, taps and the auto-tap offer)
  // until the auto speed-up tutorial is done or `seconds` of play have passed; whether it got there.
  bool PlayTutorialOpening(cavolta::Driver& driver, double seconds = 240);
  // One player's move for the tutorial step on screen, if any; false when there was none.
  bool PlayTutorialStep(cavolta::Driver& driver);
  // Runs a line and reports whether it worked, without failing the test.
  bool Try(cavolta::Driver& driver, const std::string& line);
  // Runs script lines; the first failing line fails the test with what the driver printed.
  void Run(cavolta::Driver& driver, const std::vector<std::string>& lines);
  // The `ui` read-out.
  std::string Screen(cavolta::Driver& driver);
  static GameState& State();
  // From a `ui` read-out: the multiplier of the slot under the arrow of the lucky spin in the popup
  // `popup` ("LevelUpPopup(Clone)"), and whether it still swings; nothing when no spin shows there.
  struct SpinReading {
    double multiplier;
    bool swinging;
  };
  static std::optional<SpinReading> Spin(const std::string& screen, const std::string& popup);

  // "config_tutorial_v2" with every tutorial switch off.
  static std::string TutorialOffConfig();
  // Adds the switched-off tutorial to a remote-configuration file (a JSON object of keys) that does
  // not set it, and to the settings the device keeps in `dataDir` when they hold no switches yet.
  static void SwitchTutorialOff(const std::string& remoteConfigFile, const std::string& dataDir);

  bool withTutorial = false;
  std::string dir;
  std::ostringstream out, err;
};
