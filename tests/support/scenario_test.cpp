/*
 * Boots the game on a data folder of its own and plays it through driver lines, the way a script
 * would. Start prepares the files the game reads, launches it and, for a fresh game without the
 * tutorial, gets past the story. Run is the strict way to execute lines and Try the forgiving one;
 * the tutorial players use Try for moves and Run for letting time pass. State kept outside the
 * fixture is reset around each test.
 */
#include "support/scenario_test.h"

#include "support/opening_moves.h"

#include <unistd.h>

#include <filesystem>

#include "core/game_manager.h"
#include "core/game_state.h"
#include "core/launch_options.h"
#include "fights/game_mini_manager.h"
#include "fights/minigame.h"
#include "progression/tutorial_touch_handler.h"
#include "core/save_manager.h"
#include "engine/ui/screen_readout.h"
#include "room/cutscene_manager.h"
#include "core/time_sync.h"
#include "engine/files.h"
#include "engine/json_parse.h"
#include "engine/settings_store.h"
#include "progression/game_tutorial_manager.h"

#include <nlohmann/json.hpp>

void ScenarioTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps apart runs of the same test from several checkouts at once.
  dir = ::testing::TempDir() + "/scenario_" + info->test_suite_name() + "_" + info->name() + "_" +
        std::to_string(::getpid());
  // A folder left by an earlier run with the same process id would otherwise turn a fresh game
  // into a continued one.
  std::filesystem::remove_all(dir);
  engine::files::EnsureDirectory(dir);
  TimeSync::Invalidate();
}

void ScenarioTest::TearDown() {
  // The launch options are shared by the whole process, so a test's changes would reach the next
  // test.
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

// Builds one {"name", "enable": false} entry per switch, counting from 0 up to and including
// AutoSpeedUpTutorial_2. A switch numbered after that one would be missing from the list, so the
// bound has to move with the enum.
std::string ScenarioTest::TutorialOffConfig() {
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i <= static_cast<int>(NewTutorialConfigType::AutoSpeedUpTutorial_2); ++i)
    list.push_back({{"name", ToString(static_cast<NewTutorialConfigType>(i))}, {"enable", false}});
  return nlohmann::json{{"EnableTutorial", list}}.dump();
}

void ScenarioTest::SwitchTutorialOff(const std::string& remoteConfigFile, const std::string& dataDir) {
  constexpr const char* key = "config_tutorial_v2";
  if (!remoteConfigFile.empty()) {
    const auto text = engine::files::ReadFile(remoteConfigFile);
    nlohmann::json doc = text ? engine::ParseJson(*text) : nlohmann::json();
    // Only a missing key is filled in, so a test that brings its own switches keeps them; a file
    // that does not hold a JSON object is left as it is.
    if (doc.is_object() && !doc.contains(key)) {
      doc[key] = engine::ParseJson(TutorialOffConfig());
      engine::files::WriteFileAtomic(remoteConfigFile, doc.dump(2));
    }
  }
  // The copy of the switches a device keeps from an earlier fetch, in the settings store's format.
  const std::string settings = engine::files::Join(dataDir, engine::SettingsStore::FileName);
  const auto text = engine::files::ReadFile(settings);
  // With no settings file yet, an empty object is the start, so the write below creates one.
  nlohmann::json doc = text ? engine::ParseJson(*text) : nlohmann::json::object();
  if (!doc.is_object() || doc.contains(GameTutorialManager::kEnableTutorialCacheKey)) return;
  // The stored value is the inner list alone, turned back into text: a JSON string holding
  // "[{...}, ...]", not a nested array.
  doc[GameTutorialManager::kEnableTutorialCacheKey] = {
      {"t", "s"}, {"v", engine::ParseJson(TutorialOffConfig())["EnableTutorial"].dump()}};
  engine::files::WriteFileAtomic(settings, doc.dump(2));
}

void ScenarioTest::Start(cavolta::Driver& driver) {
  // Asked before the driver starts, since a save written during the start would make a fresh game
  // look like a continued one.
  const bool fresh = !engine::files::Exists(engine::files::Join(driver.options().dataDir, SaveManager::FileName));
  if (!withTutorial) SwitchTutorialOff(driver.options().remoteConfigFile, driver.options().dataDir);
  std::string error;
  ASSERT_TRUE(driver.Start(error)) << error;
  if (fresh && !withTutorial) SkipOpeningStory(driver);
}

void ScenarioTest::SkipOpeningStory(cavolta::Driver& driver) {
  // Even without the tutorial a fresh game opens with its story; the player skips it.
  for (int frame = 0; frame < 60 * 20; ++frame) {
    // Looks once per frame, for at most 1200 frames, and stops at the skip button or once the
    // prologue counts as finished. Running out of frames is not a failure.
    const CutsceneManager* cutscenes = CutsceneManager::Instance();
    if (cutscenes && cutscenes->HasOpenCutScene && engine::ScreenReadout::FindButton("StoryScreen2D/SkipButton")) {
      Run(driver, {"click StoryScreen2D/SkipButton"});
      break;
    }
    const GameManager* gm = GameManager::Instance();
    // A start that never reaches the room (a test of the start-up itself) is left as it is.
    if (gm && gm->GameState && gm->GameState->IsTutorialFinished(NewTutorialName::Prologue)) return;
    Run(driver, {"frames 1"});
  }
}

// A failed assertion leaves only this function, not its caller; a caller that must stop as well
// checks HasFatalFailure(), as PlayTutorialOpening does.
void ScenarioTest::Run(cavolta::Driver& driver, const std::vector<std::string>& lines) {
  int n = 0;
  for (const auto& line : lines) ASSERT_TRUE(driver.Execute(line, "script", ++n)) << line << ": " << err.str();
}

std::string ScenarioTest::Screen(cavolta::Driver& driver) {
  // Drops everything printed so far, so the result holds this read-out alone. The driver must have
  // been given `out` for its output.
  out.str("");
  Run(driver, {"ui"});
  return out.str();
}

GameState& ScenarioTest::State() { return *GameManager::Instance()->GameState; }

std::optional<ScenarioTest::SpinReading> ScenarioTest::Spin(const std::string& screen, const std::string& popup) {
  const auto group = screen.find("== Lucky spin\n");
  if (group == std::string::npos) return std::nullopt;
  // "  PATH: slot 3 X5 (arrow at -2.5 degrees, swinging)", PATH beginning with the popup's name.
  std::istringstream lines(screen.substr(group));
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find(popup + "/");
    const auto slot = line.find(": slot ");
    if (at == std::string::npos || slot == std::string::npos) continue;
    // Searched from the slot onwards, so an " X" inside the path cannot be taken for the
    // multiplier.
    const auto x = line.find(" X", slot);
    if (x == std::string::npos) continue;
    return SpinReading{std::stod(line.substr(x + 2)), line.find(", swinging)") != std::string::npos};
  }
  return std::nullopt;
}


bool ScenarioTest::Try(cavolta::Driver& driver, const std::string& line) {
  std::ostringstream quiet;
  const std::string before = err.str();
  const bool ok = driver.Execute(line, "try", 1);
  // Puts back the error text from before the line. Setting the string moves the write position to
  // its start, so without the seek the next message would overwrite the old text.
  err.str(before);
  err.seekp(0, std::ios_base::end);
  return ok;
}

// False also when a line fails; the lines after it are then not run.
bool ScenarioTest::PlayTutorialStep(cavolta::Driver& driver) {
  const std::vector<std::string> lines = OpeningMoves();
  for (const auto& line : lines)
    if (!Try(driver, line)) return false;
  return !lines.empty();
}

bool ScenarioTest::PlayTutorialOpening(cavolta::Driver& driver, double seconds) {
  for (double t = 0; t < seconds; t += 0.25) {
    const GameManager* gm = GameManager::Instance();
    if (gm && gm->GameState && gm->GameState->IsTutorialAutoTapFinished()) return true;
    // The result is ignored on purpose: a step with nothing to do, or a move that fails now, is
    // tried again after the wait. `seconds` counts these waits alone, so 240 allows 960 rounds.
    PlayTutorialStep(driver);
    Run(driver, {"wait 0.25"});
    if (HasFatalFailure()) return false;
  }
  return false;
}
